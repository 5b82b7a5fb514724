/*
 * Paints a white rounded box with a shadow and lays one child out over it. The layout margins and
 * the rectangle in paintEvent rest on the same constants, so they have to change together or the
 * child slips off the box.
 */
#include "look/DropShadow.h"

#include "look/GradientBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

DropShadow::DropShadow(QWidget *child, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dropShadow"));
    auto *layout = new QVBoxLayout(this);
    // The extra 6 at the bottom matches the box in paintEvent, leaving room for the shadow's drop.
    layout->setContentsMargins(kShadowRoom, kShadowRoom + kTopInset, kShadowRoom, kShadowRoom + 6);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

void DropShadow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom - 6);
    // Grey at 30 %, spread 1, blur 3, six units down.
    GradientBox::shadow(painter, box, kRadius, 0.3, 1, 3, 6);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, Qt::white);
}
