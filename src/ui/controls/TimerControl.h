#pragma once

#include "controls/DisplayControl.h"

#include <QTimer>

// An invisible control that runs the control's validate callback periodically: every period
// (the value at creation in milliseconds, at least 500) unless the value is 0 at that moment, and
// when the view is built. The answer's commands reach the form; its text is not shown.
class TimerControl : public DisplayControl {
    Q_OBJECT
public:
    explicit TimerControl(ControlInputs inputs, QWidget *parent = nullptr);

    static constexpr int kMinimumPeriod = 500;
    int period() const { return m_timer.interval(); }
    // "" when the value is 0; otherwise the answer of the plug-ins or the callback, once its
    // commands have run.
    QCoro::Task<QString> validate();

signals:
    // Each tick that reaches validate (the value was not 0).
    void ticked();

private:
    static QCoro::Task<QString> runValidate(QPointer<TimerControl> self);
    void onTick();

    QTimer m_timer;
};
