#pragma once

#include "form/FormState.h"
#include "forms/GenArguments.h"
#include "forms/GenCommand.h"
#include "forms/GenLayoutRecords.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class BorderDecorator;
class Button;
class QLineEdit;
class QPlainTextEdit;
class SymbolButton;

// The editor of a textField control: the text in the shared framed cell with the label above it,
// validated when the user leaves the field; every edit is written back into the control record.
class TextFieldControl : public QWidget, public FormField {
    Q_OBJECT
public:
    struct Inputs {
        GenControlPtr control;
        GenControls controls;
        FormKey formKey;
        ScreenContext screen;
        GenFormArguments arguments;
        GenOnCommand onCommand;
        bool autofocus = false;
        int focusOrder = 0;
        bool isPassword = false;
        Stick stick = Stick::none();
    };

    explicit TextFieldControl(Inputs inputs, QWidget *parent = nullptr);
    ~TextFieldControl() override;

    QString text() const;
    QString labelText() const { return m_shownLabel; }
    bool hasError() const { return m_error; }
    QString errorText() const { return m_errorMessage; }
    bool isObscured() const { return m_obscure; }
    QWidget *editor() const;
    BorderDecorator *decorator() const { return m_frame; }
    SymbolButton *eyeToggle() const { return m_eye; }
    SymbolButton *pickArrow() const { return m_arrow; }
    Button *stepButton(int direction) const { return direction < 0 ? m_minus : m_plus; }
    GenControlPtr control() const { return m_inputs.control; }

    // Validates this field through the form state and shows the outcome in the label.
    void setError();
    // All validation of the field: built-in rules, plug-ins and the control's callback.
    QCoro::Task<> validateText();

    QString formFieldName() const override;
    std::pair<bool, QString> validateField(bool showError) override;
    QVariant formFieldValue() const override { return text(); }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QCoro::Task<> runValidateText(QPointer<TextFieldControl> self);
    static QCoro::Task<> goToCards(QPointer<TextFieldControl> self);
    void setBufferText(const QString &text);
    void onBufferChanged();
    void onUserEdit();
    void stepBy(int direction);
    void showState();
    void setObscure(bool masked);

    Inputs m_inputs;
    BorderDecorator *m_frame = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    SymbolButton *m_eye = nullptr;
    SymbolButton *m_arrow = nullptr;
    Button *m_minus = nullptr;
    Button *m_plus = nullptr;
    bool m_error = false;
    QString m_errorMessage;
    QString m_shownLabel;
    bool m_obscure = false;
    bool m_filtering = false;
};

// A clickable symbol: the eye toggle and the pick arrow.
class SymbolButton : public QWidget {
    Q_OBJECT
public:
    SymbolButton(const QString &symbol, QColor color, int size, QWidget *parent = nullptr);
    void setSymbol(const QString &symbol);
    QString symbol() const { return m_name; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_name;
    QColor m_color;
};
