/*
 * A focusable text cell, optionally with an arrow, that reports a click or an opening key through
 * activated() and focus changes through focusChanged(). It opens nothing itself; that is left to
 * whoever is connected. Painting and shownText() both use textBox(), so the reported text is the
 * one drawn.
 */
#include "controls/PickerCell.h"

#include "look/AppText.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr int kArrowSize = 34;
constexpr int kArrowPadRight = 2;
} // namespace

PickerCell::PickerCell(const QFont &font, Qt::Alignment align, QMargins padding, bool withArrow,
                       QWidget *parent)
    : QWidget(parent), m_font(font), m_align(align), m_padding(padding), m_withArrow(withArrow) {
    setObjectName(QStringLiteral("pickerCell"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PickerCell::setText(const QString &text) {
    m_text = text;
    updateGeometry();
    update();
}

void PickerCell::setTextColor(const QColor &color) {
    m_color = color;
    update();
}

// The widget itself stays enabled in Qt's sense, so it still receives events; the mouse and key
// handlers test m_enabled themselves.
void PickerCell::setEnabledForUser(bool enabled) {
    m_enabled = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Read-only cells are no stop of the Tab order.
    setFocusPolicy(enabled ? Qt::StrongFocus : Qt::ClickFocus);
}

QRectF PickerCell::textBox() const {
    QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(m_padding));
    // With an arrow the right padding is replaced by the arrow's space: a cell 200 wide has its
    // text end at 200 - 34 - 2 = 164.
    if (m_withArrow)
        box.setRight(width() - kArrowSize - kArrowPadRight);
    return box;
}

QString PickerCell::shownText() const {
    return AppText::fitted(m_font, m_text, textBox().width());
}

QSize PickerCell::sizeHint() const {
    // A line height of 20 with paddings of 24 and 8 gives 20 + 32 + 6 = 58. Without padding it
    // would be 26, and the arrow raises it to 34.
    const int line = QFontMetrics(m_font).height();
    const int height =
        std::max(line + m_padding.top() + m_padding.bottom() + 6, m_withArrow ? kArrowSize : 0);
    return {AppText::naturalWidth(m_font, m_text) + m_padding.left() + m_padding.right() +
                (m_withArrow ? kArrowSize + kArrowPadRight : 0),
            height};
}

bool PickerCell::event(QEvent *event) {
    // The date cell's own Escape opens the dialog, before the window's Escape (back) can take it.
    if (event->type() == QEvent::ShortcutOverride && m_escapeOpens && m_enabled &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Escape as an ordinary key press, which
        // keyPressEvent() then turns into activated().
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PickerCell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_enabled ? m_color : Theme::color(Theme::disabledText));
    const QRectF box = textBox();
    painter.drawText(QRectF(box.left(), box.top(), box.width(), QFontMetrics(m_font).height() + 2),
                     m_align | Qt::AlignVCenter, shownText());
    if (m_withArrow) {
        const QRectF arrow(width() - kArrowSize - kArrowPadRight, (height() - kArrowSize) / 2.0, kArrowSize,
                           kArrowSize);
        paintSymbol(painter, arrow, QStringLiteral("arrow_drop_down"), Theme::color(Theme::labelColor));
    }
}

void PickerCell::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing outside the cell does nothing, so a press can be cancelled by dragging away.
    if (m_enabled && rect().contains(event->position().toPoint()))
        emit activated();
}

void PickerCell::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const bool opens = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
                       (m_escapeOpens && key == Qt::Key_Escape);
    // A disabled cell passes even the opening keys to the base class, so a parent can still handle
    // them.
    if (opens && m_enabled) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PickerCell::focusInEvent(QFocusEvent *event) {
    // The base class handles the event first, so listeners are told afterwards.
    QWidget::focusInEvent(event);
    emit focusChanged(true);
}

void PickerCell::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    emit focusChanged(false);
}
