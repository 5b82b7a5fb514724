/*
 * Declares a button that takes part in a form as a field without ever holding it back or carrying
 * the choice. Whoever creates it supplies the tap handler and sets the selected state, since a tap
 * does not change the selection by itself.
 */
#pragma once

#include "controls/Button.h"
#include "look/AccessibleControl.h"

class PressState;

// A compact selectable button: one per choice of a dropdown shown as a row of buttons.
class TinyButton : public QWidget, public FormField, public AccessibleControl {
    Q_OBJECT
public:
    TinyButton(const QString &name, const QString &text, QWidget *parent = nullptr);
    ~TinyButton() override;

    void setTapHandler(TapHandler handler) { m_onTap = std::move(handler); }
    void setSelected(bool isSelected);
    // Does not repaint; a change after the button is shown appears with the next paint.
    void setTextAlign(GenTextAlign align) { m_textAlign = align; }
    void setFormState(FormState *state);

    bool isSelected() const { return m_selected; }
    ColorPair outerColors() const;
    // The content box: the hover gradient, or plain white (both entries white).
    ColorPair contentColors() const;
    TextType textType() const;
    QMargins contentPadding() const;

    QString formFieldName() const override { return m_buttonName; }
    // Always passes, so this field cannot make the form invalid.
    std::pair<bool, QString> validateField(bool) override { return {true, QString()}; }
    // The same value whether or not the button is selected; read isSelected for the state.
    QVariant formFieldValue() const override { return QVariant::fromValue(ButtonValue(false)); }

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return m_caption; }
    void accessiblePress() override { tap(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void tap();

    QString m_buttonName;
    QString m_caption;
    TapHandler m_onTap;
    bool m_selected = false;
    GenTextAlign m_textAlign = GenTextAlign::center;
    // Not owned; becomes null when the form state is destroyed before the button.
    QPointer<FormState> m_formState;
    PressState *m_press;
    bool m_focused = false;
};
