/*
 * Maps field names to the live views of a form and passes validation, saving and value queries on
 * to them. The pointers are not owned, so a view has to unregister before it goes away.
 */
#include "controls/FormState.h"

void FormState::registerField(FormField *field) {
    if (field)
        m_fields.insert(field->formFieldName(), field);
}

void FormState::unregisterField(FormField *field) {
    if (!field)
        return;
    const auto it = m_fields.constFind(field->formFieldName());
    // A newer view may have registered under the same name; the older one must not remove that
    // entry when it leaves.
    if (it != m_fields.cend() && it.value() == field)
        m_fields.erase(it);
}

FormField *FormState::field(const QString &name) const {
    return m_fields.value(name, nullptr);
}

std::pair<bool, QString> FormState::validateField(const QString &name, bool showError) {
    FormField *f = field(name);
    if (!f)
        return {false, QString()};
    return f->validateField(showError);
}

bool FormState::validate() {
    bool valid = true;
    // A copy: a field may rebuild the form while it validates.
    const QList<FormField *> all = m_fields.values();
    // The loop goes on after a failure so that every invalid field shows its error.
    for (FormField *f : all) {
        if (!f->validateField(true).first)
            valid = false;
    }
    return valid;
}

void FormState::save() {
    const QList<FormField *> all = m_fields.values();
    for (FormField *f : all)
        f->saveField();
}

std::optional<ButtonValue> FormState::buttonValue(const QString &name) const {
    FormField *f = field(name);
    if (!f)
        return std::nullopt;
    const QVariant v = f->formFieldValue();
    if (!v.canConvert<ButtonValue>())
        return std::nullopt;
    return v.value<ButtonValue>();
}
