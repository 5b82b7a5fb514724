#include "controls/ClickableItem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ClickableItem::ClickableItem(QWidget *content, QColor color, QWidget *parent)
    : QWidget(parent), m_baseColor(color) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
}

QColor ClickableItem::darker(double factor) const {
    return QColor(static_cast<int>(m_baseColor.red() * factor),
                  static_cast<int>(m_baseColor.green() * factor),
                  static_cast<int>(m_baseColor.blue() * factor), m_baseColor.alpha());
}

QColor ClickableItem::currentColor() const {
    if (m_pressed)
        return m_pressedColor.value_or(darker(0.7));
    if (m_hovered)
        return m_hoverColor.value_or(darker(0.93));
    return m_baseColor;
}

void ClickableItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), currentColor());
}

void ClickableItem::enterEvent(QEnterEvent *) {
    m_hovered = true;
    update();
}

void ClickableItem::leaveEvent(QEvent *) {
    m_hovered = false;
    m_pressed = false;
    update();
}

void ClickableItem::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    update();
}

void ClickableItem::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && rect().contains(event->position().toPoint()))
        _handleTap();
}

void ClickableItem::_handleTap() {
    const bool doubleTap = m_lastTap.isValid() && m_lastTap.elapsed() <= 500;
    m_lastTap.start();
    if (!doubleTap) {
        if (m_onTap)
            m_onTap();
    } else if (m_onDoubleTap) {
        m_onDoubleTap();
    }
}
