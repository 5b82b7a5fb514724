#include "controls/ClickableItem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ClickableItem::ClickableItem(QWidget *content, QColor color, QWidget *parent)
    : QWidget(parent), baseColor(color) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
}

QColor ClickableItem::darker(double factor) const {
    return QColor(static_cast<int>(baseColor.red() * factor), static_cast<int>(baseColor.green() * factor),
                  static_cast<int>(baseColor.blue() * factor), baseColor.alpha());
}

QColor ClickableItem::currentColor() const {
    if (pressed)
        return pressedColor.value_or(darker(0.7));
    if (hovered)
        return hoverColor.value_or(darker(0.93));
    return baseColor;
}

void ClickableItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), currentColor());
}

void ClickableItem::enterEvent(QEnterEvent *) {
    hovered = true;
    update();
}

void ClickableItem::leaveEvent(QEvent *) {
    hovered = false;
    pressed = false;
    update();
}

void ClickableItem::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        pressed = true;
    update();
}

void ClickableItem::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasPressed = pressed;
    pressed = false;
    update();
    if (wasPressed && rect().contains(event->position().toPoint()))
        _handleTap();
}

void ClickableItem::_handleTap() {
    const bool doubleTap = lastTap.isValid() && lastTap.elapsed() <= 500;
    lastTap.start();
    if (!doubleTap) {
        if (onTap)
            onTap();
    } else if (onDoubleTap) {
        onDoubleTap();
    }
}
