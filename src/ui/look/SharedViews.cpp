/*
 * Holds two small helper widgets: one that shows a hidden child as a turned picture, and a
 * fixed-height gap. The turned child is only an image, so it gets no mouse input.
 */
#include "look/SharedViews.h"

#include <QPainter>
#include <QTransform>

Rotate::Rotate(double angle, QWidget *rotated, QWidget *parent)
    : QWidget(parent), m_degrees(angle), m_child(rotated) {
    if (m_child) {
        m_child->setParent(this);
        // Drawn through paintEvent, turned; the child itself stays off screen.
        m_child->hide();
    }
}

QSize Rotate::sizeHint() const {
    if (!m_child)
        return {};
    // The bounding box of the turned child: 100 by 20 at 90 degrees asks for 20 by 100.
    const QRectF turned = QTransform().rotate(m_degrees).mapRect(QRectF(QPointF(), m_child->sizeHint()));
    return turned.size().toSize();
}

void Rotate::paintEvent(QPaintEvent *) {
    if (!m_child)
        return;
    m_child->resize(m_child->sizeHint());
    const QPixmap picture = m_child->grab();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_degrees);
    // The pixmap's size is in device pixels, the painter's in logical ones: 200 pixels at ratio 2
    // start at -50, which keeps the centre on the origin.
    painter.drawPixmap(QPointF(-picture.width() / 2.0 / picture.devicePixelRatio(),
                               -picture.height() / 2.0 / picture.devicePixelRatio()),
                       picture);
}

Separator::Separator(QWidget *parent) : QWidget(parent) {
    setFixedHeight(10);
}
