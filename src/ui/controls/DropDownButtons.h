#pragma once

#include "controls/ControlView.h"

class BorderDecorator;
class TinyButton;

// A dropdown whose few items are shown as a wrapping row of buttons, the chosen one selected.
class DropDownButtons : public ControlView {
    Q_OBJECT
public:
    explicit DropDownButtons(ControlInputs inputs, QWidget *parent = nullptr);

    QString currentCode() const { return m_selection; }
    QList<TinyButton *> buttons() const { return m_buttons; }
    BorderDecorator *decorator() const { return m_frame; }
    QCoro::Task<> setError();

    QWidget *focusTarget() const override;
    // The required rule looks at the control's value: the row has no field of its own.
    std::pair<bool, QString> validateField(bool showError) override;
    QVariant formFieldValue() const override { return m_selection; }

protected:
    void showState() override;

private:
    static QCoro::Task<> runSetError(QPointer<DropDownButtons> self);
    void choose(const QString &code);

    BorderDecorator *m_frame = nullptr;
    QList<TinyButton *> m_buttons;
    QStringList m_codes;
    QString m_selection;
};
