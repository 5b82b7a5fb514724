/*
 * Wraps any content in a flat coloured area that reacts to taps. PressState reports taps and
 * supplies the hover and press state from which each repaint picks its colour.
 */
#include "controls/ClickableItem.h"

#include "controls/PressState.h"

#include <QPainter>
#include <QVBoxLayout>

ClickableItem::ClickableItem(QWidget *content, QColor color, QWidget *parent)
    : QWidget(parent), m_baseColor(color), m_press(new PressState(this)) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // A double tap does not fall back to m_onTap: without its own handler it is dropped.
    connect(m_press, &PressState::tapped, this, [this](bool doubleTap) {
        if (!doubleTap) {
            if (m_onTap)
                m_onTap();
        } else if (m_onDoubleTap) {
            m_onDoubleTap();
        }
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
}

// Scales each channel and cuts off the fraction, so 255 at 0.7 gives 178; alpha is kept. Factors
// from 0 to 1 stay in range.
QColor ClickableItem::darker(double factor) const {
    return QColor(static_cast<int>(m_baseColor.red() * factor),
                  static_cast<int>(m_baseColor.green() * factor),
                  static_cast<int>(m_baseColor.blue() * factor), m_baseColor.alpha());
}

QColor ClickableItem::currentColor() const {
    // Press goes before hover, since a held area is normally hovered too.
    if (m_press->isPressed())
        return m_pressedColor.value_or(darker(0.7));
    if (m_press->isHovered())
        return m_hoverColor.value_or(darker(0.93));
    return m_baseColor;
}

void ClickableItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), currentColor());
}
