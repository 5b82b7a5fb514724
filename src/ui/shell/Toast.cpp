/*
 * Shows a short message over the application's window, one at a time, and removes it after a time
 * that grows with its number of words. The static functions of Toast share one ToastState:
 * showOver() sets the screen, show() replaces the current toast and starts the timer, and hide()
 * ends both. ToastView measures its text, places itself, and follows the window's size through an
 * event filter.
 */
#include "shell/Toast.h"

#include "look/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QTimer>

namespace {
// The view is a child of the window and may be destroyed along with it; the guarded pointers then
// turn null instead of dangling.
struct ToastState {
    QPointer<ToastView> entry;
    bool showing = false;
    QPointer<QTimer> hideTimer;
    int durationMs = 0;
    // The application's page stack; the toast shows over its window.
    QPointer<QWidget> screen;
};

ToastState &state() {
    static ToastState s;
    return s;
}

constexpr int kMargin = 24;
constexpr int kPadH = 24;
constexpr int kPadV = 12;
} // namespace

int Toast::calculateDuration(const QString &message) {
    const QString trimmed = message.trimmed();
    // A blank message counts as one word, since splitting an empty string would not give a
    // sensible count.
    const qsizetype words =
        trimmed.isEmpty() ? 1 : trimmed.split(QRegularExpression(QStringLiteral("\\s+"))).size();
    if (words < 3)
        return 2;
    // Two seconds plus one for each group of three words begun after the second; the + 2 rounds
    // the division up. 3 to 5 words give 3 seconds, 6 words give 4.
    return 2 + static_cast<int>((words - 2 + 2) / 3);
}

void Toast::showOver(QWidget *screen) {
    state().screen = screen;
}

void Toast::show(const QString &message, GenColor backgroundColor, ToastPosition position) {
    const int seconds = calculateDuration(message);
    ToastState &s = state();
    if (s.showing)
        hide();
    if (s.hideTimer) {
        s.hideTimer->stop();
        s.hideTimer->deleteLater();
    }
    // Without a screen no view is made, yet the state below still counts as showing for the whole
    // duration: currentView() is null while currentDurationMs() is not 0.
    QWidget *overlay = s.screen ? s.screen->window() : nullptr;
    if (overlay) {
        s.entry = new ToastView(message, backgroundColor, position, overlay);
        s.entry->show();
        s.entry->raise();
        auto *effect = new QGraphicsOpacityEffect(s.entry);
        // Transparent from the start, so the toast does not flash at full strength before the fade
        // begins.
        effect->setOpacity(0);
        s.entry->setGraphicsEffect(effect);
        // The view is the animation's parent, so a toast removed during the fade takes the
        // animation with it.
        auto *fade = new QPropertyAnimation(effect, "opacity", s.entry);
        fade->setDuration(300);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::InCubic);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    s.showing = true;
    s.durationMs = seconds * 1000;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] { Toast::hide(); });
    s.hideTimer = timer;
    timer->start(s.durationMs);
}

void Toast::hide() {
    ToastState &s = state();
    if (s.hideTimer) {
        s.hideTimer->stop();
        // Deletion has to be deferred: hide() is also called from this timer's own timeout signal.
        s.hideTimer->deleteLater();
        s.hideTimer = nullptr;
    }
    if (s.showing && s.entry) {
        s.entry->hide();
        s.entry->deleteLater();
        s.entry = nullptr;
    }
    s.showing = false;
}

QWidget *Toast::currentView() {
    const ToastState &s = state();
    return s.showing ? s.entry.data() : nullptr;
}

int Toast::currentDurationMs() {
    return state().showing ? state().durationMs : 0;
}

ToastView::ToastView(const QString &message, GenColor backgroundColor, ToastPosition toastPosition,
                     QWidget *overlay)
    : QWidget(overlay), m_text(message), m_background(Theme::color(backgroundColor)),
      m_position(toastPosition) {
    setObjectName(QStringLiteral("toast"));
    // Clicks go through the toast to the page beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The font must be set before place(), which measures the text with it.
    setFont(Theme::font(16, 400));
    overlay->installEventFilter(this);
    place();
}

bool ToastView::eventFilter(QObject *watched, QEvent *event) {
    // The base class lets the event go on, so the window still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ToastView::place() {
    QWidget *overlay = parentWidget();
    if (!overlay)
        return;
    // A window 400 wide leaves 400 - 48 - 48 = 304 pixels for the text; in a very narrow one the
    // width stays at 40.
    const int maxText = std::max(40, overlay->width() - 2 * kMargin - 2 * kPadH);
    const QRect textBox =
        fontMetrics().boundingRect(QRect(0, 0, maxText, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    const int boxWidth = textBox.width() + 2 * kPadH;
    const int boxHeight = textBox.height() + 2 * kPadV;
    const int shadow = 8;
    // This is the top of the visible box. The widget itself starts 8 pixels higher and further
    // left, to leave room for the shadow.
    const int y = m_position == ToastPosition::top ? 50 : (overlay->height() - boxHeight) / 2;
    setGeometry((overlay->width() - boxWidth) / 2 - shadow, y - shadow, boxWidth + 2 * shadow,
                boxHeight + 2 * shadow);
}

void ToastView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(8, 8, -8, -8);
    painter.setPen(Qt::NoPen);
    // Five layers build a soft shadow, the widest and faintest first: at i = 5 it reaches 2.5
    // pixels out with alpha 12, at i = 1 half a pixel with alpha 63. Moved down by 3, it ends 5.5
    // pixels below the box, within the 8 that place() reserves.
    for (int i = 5; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(0.3 * 255 / 6 * (6 - i))));
        painter.drawRoundedRect(box.translated(0, 3).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5), 25, 25);
    }
    painter.setBrush(m_background);
    painter.drawRoundedRect(box, 25, 25);
    painter.setPen(Qt::white);
    // Padding and flags must match those in place(), or the text would wrap differently from how
    // it was measured.
    painter.drawText(box.adjusted(kPadH, kPadV, -kPadH, -kPadV), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}
