/*
 * Runs a control's validation on a repeating timer from a widget of zero size. The constructor
 * fixes the period and queues a first run; after that each tick goes through onTick to validate
 * and on to runValidate, which does the work as a coroutine. Start times are kept per control
 * record in a list outside the widgets, so a newly built widget for the same record can tell how
 * long ago the last run began.
 */
#include "controls/TimerControl.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace {
bool isPaused(const GenControl &control) {
    return control.value.toLongLong() == 0;
}

// When each timer record last validated. A rebuild that the timer's own answer caused must not
// validate again at once: while a run goes on the answer asks for a rebuild every time, and that
// would loop without pause.
struct LastRun {
    std::weak_ptr<GenControl> control;
    qint64 at = 0;
};

std::vector<LastRun> &lastRuns() {
    static std::vector<LastRun> runs;
    return runs;
}

// Drops entries whose record is gone before searching, so the list does not grow with dead
// records. 0 means this record has not run yet.
qint64 lastRunOf(const GenControlPtr &control) {
    std::erase_if(lastRuns(), [](const LastRun &run) { return run.control.expired(); });
    for (const LastRun &run : lastRuns()) {
        if (run.control.lock() == control)
            return run.at;
    }
    return 0;
}

void markRun(const GenControlPtr &control) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (LastRun &run : lastRuns()) {
        if (run.control.lock() == control) {
            run.at = now;
            return;
        }
    }
    lastRuns().push_back({control, now});
}
} // namespace

TimerControl::TimerControl(ControlInputs given, QWidget *parent) : DisplayControl(std::move(given), parent) {
    setObjectName(QStringLiteral("timer"));
    setFixedSize(0, 0);
    m_timer.setParent(this);
    m_timer.setObjectName(QStringLiteral("tickTimer"));
    const qint64 asked = control().value.toLongLong();
    // A value of 0 gives 500 ms, so a paused timer still ticks and picks up again once the value
    // changes. The upper bound of one day, 86,400,000 ms, fits an int.
    m_timer.setInterval(static_cast<int>(std::clamp<qint64>(asked, kMinimumPeriod, 24 * 3600 * 1000)));
    connect(&m_timer, &QTimer::timeout, this, &TimerControl::onTick);
    m_timer.start();
    const qint64 last = lastRunOf(inputs().control);
    // With a period of 2000, a rebuild 300 ms after the last start skips the immediate run and
    // waits for the first tick.
    if (last == 0 || QDateTime::currentMSecsSinceEpoch() - last >= m_timer.interval())
        QTimer::singleShot(0, this, [this] { startTask(validate()); });
}

void TimerControl::onTick() {
    if (isPaused(control()))
        return;
    emit ticked();
    startTask(validate());
}

QCoro::Task<QString> TimerControl::validate() {
    return runValidate(this);
}

// Static with a QPointer, because the widget may be destroyed while the coroutine is suspended;
// nothing after the await touches it.
QCoro::Task<QString> TimerControl::runValidate(QPointer<TimerControl> self) {
    if (!self || isPaused(self->control()))
        co_return QString();
    // Marked before the await: a rebuild caused by the answer must already find this run's time.
    markRun(self->inputs().control);
    auto validating = runValidation(self.data(), {});
    const std::optional<Validation> outcome = co_await validating;
    co_return outcome ? outcome->message : QString();
}
