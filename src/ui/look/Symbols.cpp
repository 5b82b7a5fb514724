/*
 * Draws a symbol chosen by name as strokes and simple shapes in a unit square scaled to the given
 * box. Each branch uses the shared pen and the at() helper, and may change pen and brush freely
 * because the painter's state is saved before and restored after. A new symbol needs only another
 * branch with coordinates from 0 to 1.
 */
#include "look/Symbols.h"

#include <QPainter>
#include <QPainterPath>

void paintSymbol(QPainter &painter, const QRectF &box, const QString &name, const QColor &color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(box.width(), box.height());
    // The largest centred square, so symbols are not stretched: a box 40 by 20 gives a square of
    // 20 starting 10 from the left.
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // The stroke grows with the symbol but stays at 1.5 or more: size 24 gives 2, while anything
    // below 18 gets the minimum.
    QPen pen(color, std::max(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Maps unit coordinates to the square, with (0, 0) at the top left and y growing downwards.
    auto at = [&](double x, double y) { return QPointF(r.left() + x * s, r.top() + y * s); };
    if (name == QLatin1String("arrow_back")) {
        painter.drawLine(at(0.2, 0.5), at(0.8, 0.5));
        painter.drawPolyline(QPolygonF{at(0.5, 0.2), at(0.2, 0.5), at(0.5, 0.8)});
    } else if (name == QLatin1String("menu")) {
        for (double y : {0.28, 0.5, 0.72})
            painter.drawLine(at(0.2, y), at(0.8, y));
    } else if (name == QLatin1String("clear")) {
        painter.drawLine(at(0.25, 0.25), at(0.75, 0.75));
        painter.drawLine(at(0.75, 0.25), at(0.25, 0.75));
    } else if (name == QLatin1String("download")) {
        painter.drawLine(at(0.5, 0.15), at(0.5, 0.62));
        painter.drawPolyline(QPolygonF{at(0.3, 0.44), at(0.5, 0.64), at(0.7, 0.44)});
        painter.drawPolyline(QPolygonF{at(0.2, 0.66), at(0.2, 0.82), at(0.8, 0.82), at(0.8, 0.66)});
    } else if (name == QLatin1String("save")) {
        painter.drawRoundedRect(QRectF(at(0.2, 0.2), at(0.8, 0.8)), s * 0.05, s * 0.05);
        painter.drawRect(QRectF(at(0.35, 0.2), at(0.65, 0.4)));
        painter.drawRect(QRectF(at(0.32, 0.55), at(0.68, 0.8)));
    } else if (name == QLatin1String("visibility") || name == QLatin1String("visibility_off")) {
        // Two curves meeting at the corners. A quadratic curve goes only halfway to its control
        // point, so the lids reach 0.3 and 0.7, not 0.1 and 0.9.
        QPainterPath eye;
        eye.moveTo(at(0.1, 0.5));
        eye.quadTo(at(0.5, 0.1), at(0.9, 0.5));
        eye.quadTo(at(0.5, 0.9), at(0.1, 0.5));
        painter.drawPath(eye);
        painter.setBrush(color);
        painter.drawEllipse(at(0.5, 0.5), s * 0.1, s * 0.1);
        if (name == QLatin1String("visibility_off"))
            painter.drawLine(at(0.15, 0.15), at(0.85, 0.85));
    } else if (name == QLatin1String("arrow_drop_down")) {
        // The pen stays on, so its round joins soften the triangle's corners.
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF{at(0.3, 0.42), at(0.7, 0.42), at(0.5, 0.62)});
    } else if (name == QLatin1String("developer_mode")) {
        painter.drawPolyline(QPolygonF{at(0.35, 0.3), at(0.15, 0.5), at(0.35, 0.7)});
        painter.drawPolyline(QPolygonF{at(0.65, 0.3), at(0.85, 0.5), at(0.65, 0.7)});
    } else if (name == QLatin1String("sync")) {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // two arcs cover 30 to 180 and 210 to 360 degrees, leaving two opposite gaps of 30.
        painter.drawArc(QRectF(at(0.2, 0.2), at(0.8, 0.8)), 30 * 16, 150 * 16);
        painter.drawArc(QRectF(at(0.2, 0.2), at(0.8, 0.8)), 210 * 16, 150 * 16);
    } else if (name == QLatin1String("warning")) {
        painter.setBrush(color);
        // Without the outline the triangle keeps its exact corners; the pen set next is for the
        // mark inside, black whatever the symbol's colour.
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF{at(0.5, 0.1), at(0.92, 0.86), at(0.08, 0.86)});
        painter.setPen(QPen(Qt::black, std::max(1.5, s / 12), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(0.5, 0.38), at(0.5, 0.6));
        // With a round cap a single point comes out as a dot as wide as the pen.
        painter.drawPoint(at(0.5, 0.74));
    } else if (name == QLatin1String("lock")) {
        // The upper half of an ellipse centred at height 0.34, where the two straight legs take
        // over and run down to the body at 0.46.
        painter.drawArc(QRectF(at(0.3, 0.12), at(0.7, 0.56)), 0, 180 * 16);
        painter.drawLine(at(0.3, 0.34), at(0.3, 0.46));
        painter.drawLine(at(0.7, 0.34), at(0.7, 0.46));
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(at(0.2, 0.46), at(0.8, 0.88)), s * 0.06, s * 0.06);
    } else if (name == QLatin1String("arrow_forward")) {
        painter.drawPolyline(QPolygonF{at(0.35, 0.15), at(0.7, 0.5), at(0.35, 0.85)});
    } else if (name == QLatin1String("image")) {
        painter.drawRoundedRect(QRectF(at(0.15, 0.2), at(0.85, 0.8)), s * 0.05, s * 0.05);
        painter.drawPolyline(
            QPolygonF{at(0.2, 0.72), at(0.42, 0.45), at(0.58, 0.62), at(0.68, 0.52), at(0.8, 0.72)});
        painter.drawEllipse(at(0.68, 0.35), s * 0.05, s * 0.05);
    } else if (name == QLatin1String("search")) {
        painter.drawEllipse(at(0.42, 0.42), s * 0.2, s * 0.2);
        painter.drawLine(at(0.57, 0.57), at(0.8, 0.8));
    } else if (name == QLatin1String("cancel")) {
        painter.setBrush(color);
        painter.drawEllipse(r.center(), s * 0.38, s * 0.38);
        // The cross is white whatever the colour, to stand out on the filled disc.
        painter.setPen(QPen(Qt::white, std::max(1.5, s / 12), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(0.37, 0.37), at(0.63, 0.63));
        painter.drawLine(at(0.63, 0.37), at(0.37, 0.63));
    } else if (name == QLatin1String("add")) {
        painter.drawLine(at(0.5, 0.25), at(0.5, 0.75));
        painter.drawLine(at(0.25, 0.5), at(0.75, 0.5));
    } else if (name == QLatin1String("refresh")) {
        // A circle open at the top right, its arrow head pointing on around it.
        painter.drawArc(QRectF(at(0.2, 0.2), at(0.8, 0.8)), 60 * 16, 300 * 16);
        // The middle point lies near the start of the arc: at 60 degrees the circle of radius 0.3
        // passes through about (0.65, 0.24). Moving the arc means moving this head too.
        painter.drawPolyline(QPolygonF{at(0.55, 0.12), at(0.66, 0.26), at(0.5, 0.34)});
    } else if (name == QLatin1String("cloud_upload")) {
        // A cloud with an arrow going up into it: edits waiting to go out.
        QPainterPath cloud;
        cloud.moveTo(at(0.28, 0.78));
        // Negative sweeps run clockwise: this one goes from the bottom over the left side to the
        // top. arcTo joins the current point to the arc's start with a line, which links the three
        // bumps.
        cloud.arcTo(QRectF(at(0.08, 0.46), at(0.4, 0.78)), 270, -180);
        cloud.arcTo(QRectF(at(0.24, 0.22), at(0.7, 0.68)), 160, -150);
        cloud.arcTo(QRectF(at(0.6, 0.44), at(0.92, 0.78)), 90, -180);
        // The last arc ends at the bottom right, at height 0.78 like the first point, so closing
        // the path draws the flat base.
        cloud.closeSubpath();
        painter.drawPath(cloud);
        painter.drawLine(at(0.5, 0.72), at(0.5, 0.46));
        painter.drawPolyline(QPolygonF{at(0.4, 0.56), at(0.5, 0.46), at(0.6, 0.56)});
    } else if (name == QLatin1String("check")) {
        painter.drawPolyline(QPolygonF{at(0.22, 0.52), at(0.42, 0.72), at(0.78, 0.3)});
    } else {
        painter.drawEllipse(r.center(), s * 0.2, s * 0.2);
    }
    painter.restore();
}
