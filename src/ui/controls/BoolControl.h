#pragma once

#include "controls/ControlView.h"
#include "look/AccessibleControl.h"

class AppText;
class BorderDecorator;

// The box that is ticked, or the sliding switch: a yes/no indicator that reacts to clicks and Space.
class BoolIndicator : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    BoolIndicator(bool isSwitch, QWidget *parent = nullptr);
    void setValue(std::optional<bool> value);
    std::optional<bool> value() const { return m_current; }
    void setInteractive(bool interactive);
    QSize sizeHint() const override;

    // Named after the control's caption, which its owner sets as the accessible name.
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QString accessibleText() const override { return accessibleName(); }
    std::optional<bool> accessibleChecked() const override { return m_current.value_or(false); }
    void accessiblePress() override;

signals:
    void toggled(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void flip();

    bool m_isSwitch;
    bool m_interactive = true;
    std::optional<bool> m_current;
};

// The check box and switch controls: a yes/no field of the form, validated at every change.
class BoolControl : public ControlView {
    Q_OBJECT
public:
    QString caption() const;
    BoolIndicator *indicator() const { return m_box; }
    BorderDecorator *decorator() const { return m_frame; }

    QCoro::Task<> validate();

    QWidget *focusTarget() const override;
    std::pair<bool, QString> validateField(bool showError) override;
    QVariant formFieldValue() const override;

protected:
    BoolControl(ControlInputs inputs, bool isSwitch, QWidget *parent);
    void showState() override;

private:
    static QCoro::Task<> runValidate(QPointer<BoolControl> self);
    void onUserChange(bool value);

    bool m_isSwitch;
    BoolIndicator *m_box = nullptr;
    AppText *m_text = nullptr;
    BorderDecorator *m_frame = nullptr;
};

class CheckBoxControl : public BoolControl {
    Q_OBJECT
public:
    explicit CheckBoxControl(ControlInputs inputs, QWidget *parent = nullptr)
        : BoolControl(std::move(inputs), false, parent) {}
};

class SwitchBoxControl : public BoolControl {
    Q_OBJECT
public:
    explicit SwitchBoxControl(ControlInputs inputs, QWidget *parent = nullptr)
        : BoolControl(std::move(inputs), true, parent) {}
};
