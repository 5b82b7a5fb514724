#include "look/SharedViews.h"

#include <QPainter>
#include <QTransform>

Rotate::Rotate(double angle, QWidget *rotated, QWidget *parent)
    : QWidget(parent), degrees(angle), child(rotated) {
    if (child) {
        child->setParent(this);
        // Drawn through paintEvent, turned; the child itself stays off screen.
        child->hide();
    }
}

QSize Rotate::sizeHint() const {
    if (!child)
        return {};
    const QRectF turned = QTransform().rotate(degrees).mapRect(QRectF(QPointF(), child->sizeHint()));
    return turned.size().toSize();
}

void Rotate::paintEvent(QPaintEvent *) {
    if (!child)
        return;
    child->resize(child->sizeHint());
    const QPixmap picture = child->grab();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(degrees);
    painter.drawPixmap(QPointF(-picture.width() / 2.0 / picture.devicePixelRatio(),
                               -picture.height() / 2.0 / picture.devicePixelRatio()),
                       picture);
}

Separator::Separator(QWidget *parent) : QWidget(parent) {
    setFixedHeight(10);
}
