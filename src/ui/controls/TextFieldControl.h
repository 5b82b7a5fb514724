#pragma once

#include "controls/ControlView.h"

class BorderDecorator;
class Button;
class QLineEdit;
class QPlainTextEdit;
class SymbolButton;

// The editor of a textField control: the text in the shared framed cell with the label above it,
// validated when the user leaves the field; every edit is written back into the control record.
class TextFieldControl : public ControlView {
    Q_OBJECT
public:
    explicit TextFieldControl(ControlInputs inputs, QWidget *parent = nullptr);

    QString text() const;
    bool isObscured() const { return m_obscure; }
    QWidget *editor() const;
    BorderDecorator *decorator() const { return m_frame; }
    SymbolButton *eyeToggle() const { return m_eye; }
    SymbolButton *pickArrow() const { return m_arrow; }
    Button *stepButton(int direction) const { return direction < 0 ? m_minus : m_plus; }

    // Validates this field through the form state and shows the outcome in the label.
    void setError();
    // All validation of the field: built-in rules, plug-ins and the control's callback.
    QCoro::Task<> validateText();

    QWidget *focusTarget() const override;
    std::pair<bool, QString> validateField(bool showError) override;
    QVariant formFieldValue() const override { return text(); }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showState() override;

private:
    static QCoro::Task<> runValidateText(QPointer<TextFieldControl> self);
    static QCoro::Task<> goToCards(QPointer<TextFieldControl> self);
    void setBufferText(const QString &text);
    void onBufferChanged();
    void onUserEdit();
    void stepBy(int direction);
    void setObscure(bool masked);

    BorderDecorator *m_frame = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    SymbolButton *m_eye = nullptr;
    SymbolButton *m_arrow = nullptr;
    Button *m_minus = nullptr;
    Button *m_plus = nullptr;
    bool m_obscure = false;
    bool m_filtering = false;
    QString m_bufferText; // the editor's text as of its last change: what an input filter may go back to
};
