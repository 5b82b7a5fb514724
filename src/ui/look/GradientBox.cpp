/*
 * Paints gradient boxes and soft shadows with plain QPainter calls, without a graphics effect. A
 * caller draws the shadow first and the box over it, as the shadow also fills the area under the
 * box.
 */
#include "look/GradientBox.h"

#include "look/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void GradientBox::fill(QPainter &painter, const QRectF &box, double radius, const ColorPair &colors) {
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, Theme::color(colors.first));
    gradient.setColorAt(1, Theme::color(colors.second));
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, gradient);
}

void GradientBox::shadow(QPainter &painter, const QRectF &box, double radius, double opacity, double spread,
                         double blur, double dy) {
    painter.save();
    painter.setPen(Qt::NoPen);
    // A blur approximated by a few fading layers around the spread box.
    const QRectF base = box.translated(0, dy).adjusted(-spread, -spread, spread, spread);
    // At least one layer, so a blur below 1 does not divide by zero.
    const int layers = std::max(1, static_cast<int>(blur));
    for (int i = layers; i >= 1; --i) {
        QColor grey(128, 128, 128);
        // Layers overlap, so the alphas add up towards the middle. With opacity 0.5 and blur 5,
        // the outermost layer gets 0.5 / 6 / 5, about 0.017, and the innermost 0.083.
        grey.setAlphaF(opacity / (layers + 1) * (layers + 1 - i) / layers);
        painter.setBrush(grey);
        const double grow = i * 0.6;
        painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.restore();
}
