#pragma once

#include "generator/ButtonValue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

// One field of a form's state: a control view registered under its field name.
class FormField {
public:
    virtual ~FormField() = default;
    virtual QString formFieldName() const = 0;
    // Runs the field's built-in validators: whether it is valid and the first error ("" when none).
    // showError tells the field to show the outcome; otherwise it only answers.
    virtual std::pair<bool, QString> validateField(bool showError) = 0;
    virtual void saveField() {}
    virtual QVariant formFieldValue() const = 0;
};

// The form key of a page: the fields of the form by name, for validation and saving.
class FormState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void registerField(FormField *field);
    void unregisterField(FormField *field);
    FormField *field(const QString &name) const;
    // Validates one field; not valid (with an empty error) when no such field is registered.
    std::pair<bool, QString> validateField(const QString &name, bool showError);
    // Validates every field, each showing its outcome; true when all are valid.
    bool validate();
    void save();
    std::optional<ButtonValue> buttonValue(const QString &name) const;

private:
    QHash<QString, FormField *> m_fields;
};

using FormKey = QPointer<FormState>;
