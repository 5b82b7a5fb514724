/*
 * Shows the state of the synchronization as a single icon and opens what that icon stands for when
 * clicked. Signals of the indicator and of SessionRenewal end in refresh(), most by way of a
 * setter that first stores the new value; refresh() then starts or stops the turning, sets the
 * tooltip and repaints. shown() picks the icon from the stored values, and the tooltip, the
 * painting and the click ask it too, so a new state has to be added there first.
 */
#include "shell/SynchronizationStatusWidget.h"

#include "base/TS.h"
#include "look/Symbols.h"
#include "screens/FirstFormNavigation.h"
#include "screens/GenListForms.h"
#include "screens/SessionRenewal.h"
#include "screens/SynchronizationIndicator.h"
#include "shell/SignInAgainDialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
// The lowest level that counts as a warning. setRunning() tests the same bound as "greater than
// 3", so the two must change together.
constexpr int kWarning = 4;
} // namespace

SynchronizationStatusWidget::SynchronizationStatusWidget(Options options, QWidget *parent)
    : QWidget(parent), m_options(options), m_indicator(new SynchronizationIndicator(this)),
      m_rotation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("syncStatus"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // One full turn takes half a second; a loop count of -1 repeats it until stop() is called.
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(500);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &angle) {
        m_angle = angle.toDouble();
        update();
    });
    connect(m_indicator, &SynchronizationIndicator::runningChanged, this,
            &SynchronizationStatusWidget::setRunning);
    connect(m_indicator, &SynchronizationIndicator::levelChanged, this,
            &SynchronizationStatusWidget::setLevel);
    connect(m_indicator, &SynchronizationIndicator::waitingChanged, this,
            &SynchronizationStatusWidget::countWaiting);
    connect(&SessionRenewal::instance(), &SessionRenewal::waitingChanged, this,
            &SynchronizationStatusWidget::refresh);
    // The signals tell of changes, so the present state is read once here. The level goes before
    // the running state because setRunning() consults m_level.
    countWaiting();
    setLevel(m_indicator->highestLevelNotSeen());
    setRunning(m_indicator->isRunning());
}

void SynchronizationStatusWidget::setRunning(bool running) {
    // A warning stops the turning: it takes the icon's place.
    m_running = m_level > 3 ? false : running;
    refresh();
}

void SynchronizationStatusWidget::countWaiting() {
    m_waiting = m_indicator->waitingEdits();
    m_conflicts = m_indicator->conflicts();
    refresh();
}

void SynchronizationStatusWidget::setLevel(int level) {
    m_level = level;
    refresh();
}

SynchronizationStatusWidget::Shown SynchronizationStatusWidget::shown() const {
    // A session waiting for its password comes before everything else, including the hide options
    // and a negative level.
    if (SessionRenewal::instance().isWaiting())
        return Shown::signIn;
    // A negative level, which m_level starts with, shows no icon even when there are conflicts.
    if (m_level < 0)
        return Shown::nothing;
    // Conflicts lift a low level to a warning: level 2 with no conflicts gives the synchronization
    // icon, level 2 with 3 conflicts goes on to the warning below.
    if (m_level < kWarning && m_conflicts == 0)
        return m_options.hideSynchronization ? Shown::nothing : Shown::synchronization;
    return m_options.hideWarning ? Shown::nothing : Shown::warning;
}

bool SynchronizationStatusWidget::isTurning() const {
    return m_rotation->state() == QAbstractAnimation::Running;
}

QColor SynchronizationStatusWidget::warningColor() const {
    // Records in conflict warn as a warning of the log does.
    switch (m_level < kWarning && m_conflicts > 0 ? kWarning : m_level) {
    case 4:
        return QColor(0xFF, 0x98, 0x00);
    case 5:
        return QColor(0xF4, 0x43, 0x36);
    case 6:
        return QColor(0x9C, 0x27, 0xB0);
    default:
        return Qt::white;
    }
}

QString SynchronizationStatusWidget::target() const {
    // Records in conflict are named by the synchronization journal; other warnings by the log.
    return m_level < kWarning ? QString(GenListForms::synchronization) : QString(GenListForms::log);
}

void SynchronizationStatusWidget::refresh() {
    // Idle, the animation is stopped: no timer runs for an icon that stands still.
    const bool turn = m_running && shown() == Shown::synchronization;
    // The state is checked first because refresh() runs on many occasions, and a turn under way
    // should go on undisturbed.
    if (turn && m_rotation->state() != QAbstractAnimation::Running)
        m_rotation->start();
    else if (!turn && m_rotation->state() == QAbstractAnimation::Running) {
        m_rotation->stop();
        // Back to zero, so that the icon stands upright when it is next drawn without turning.
        m_angle = 0;
    }
    // In the second branch a level below kWarning can only mean conflicts, since shown() gives a
    // warning at such a level for no other reason.
    if (shown() == Shown::signIn)
        setToolTip(TS::l(QStringLiteral("Synchronization waits for you to sign in again")));
    else if (shown() == Shown::warning && m_level < kWarning)
        setToolTip(TS::l(QStringLiteral("Edits in conflict, waiting for a choice: %1")).arg(m_conflicts));
    else if (shown() == Shown::warning)
        setToolTip(TS::l(QStringLiteral("Log")));
    else if (m_waiting > 0)
        setToolTip(TS::l(QStringLiteral("Edits waiting for export: %1")).arg(m_waiting));
    else
        setToolTip(TS::l(QStringLiteral("Synchronization")));
    update();
}

void SynchronizationStatusWidget::paintEvent(QPaintEvent *) {
    const Shown what = shown();
    if (what == Shown::nothing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget is 8 pixels wider than the icon: 36 against 28. The square takes the right end, x
    // from 8 to 36, and the rest is a gap to the neighbour on the left.
    const QRectF box(width() - kSize, 0, kSize, kSize);
    if (what == Shown::signIn) {
        paintSymbol(painter, box.adjusted(2, 2, -2, -2), QStringLiteral("lock"), QColor(0xFF, 0x98, 0x00));
        return;
    }
    if (what == Shown::warning) {
        paintSymbol(painter, box.adjusted(2, 2, -2, -2), QStringLiteral("warning"), warningColor());
        return;
    }
    // The cloud stands for edits that wait while nothing runs; during a run the turning icon is
    // drawn instead.
    if (m_waiting > 0 && !m_running) {
        paintSymbol(painter, box.adjusted(2, 2, -2, -2), QStringLiteral("cloud_upload"), Qt::white);
        return;
    }
    // Rotation works round the origin, so the origin is moved to the centre of the icon and back.
    // Without this the icon would swing round the widget's top left corner.
    painter.translate(box.center());
    painter.rotate(m_angle);
    painter.translate(-box.center());
    paintSymbol(painter, box.adjusted(3, 3, -3, -3), QStringLiteral("sync"), Qt::white);
}

void SynchronizationStatusWidget::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing the button outside the widget cancels the click.
    if (shown() == Shown::nothing || !rect().contains(event->position().toPoint()))
        return;
    if (shown() == Shown::signIn) {
        SignInAgainDialog::open(window());
        return;
    }
    const std::shared_ptr<AppNavigator> navigator = AppNavigator::navigatorKey();
    if (!navigator)
        return;
    GenListArguments arguments;
    arguments.tableName = target();
    navigator->push({kRouteGenList, arguments});
}
