#pragma once

#include "generator/GenLayoutRecords.h"

#include <QColor>
#include <QMarginsF>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainter;

// One side of a border: colour and stroke width.
struct BorderSide {
    QColor color = Qt::black;
    double width = 1;

    friend bool operator==(const BorderSide &, const BorderSide &) = default;
};

// A border whose four edges and four corner arcs each have their own colour and width.
class CustomRoundedRectangleBorder {
public:
    struct Radii {
        QSizeF topLeft, topRight, bottomLeft, bottomRight;
        friend bool operator==(const Radii &, const Radii &) = default;
    };

    BorderSide left, right, top, bottom;
    BorderSide topLeftCorner, topRightCorner, bottomLeftCorner, bottomRightCorner;
    Radii radii;

    // The border of a control in a stick: corner arcs copy the top or bottom side.
    static CustomRoundedRectangleBorder fromStick(const Stick &stick, std::optional<QColor> overrideColor);

    void paint(QPainter &canvas, const QRectF &rect) const;
    QPainterPath getOuterPath(const QRectF &rect) const;
    QPainterPath getInnerPath(const QRectF &rect) const;
    QMarginsF dimensions() const;
    CustomRoundedRectangleBorder scale(double t) const;
    // From a (absent: from nothing, i.e. scale(t)) to this border.
    CustomRoundedRectangleBorder lerpFrom(const std::optional<CustomRoundedRectangleBorder> &a,
                                          double t) const;
    CustomRoundedRectangleBorder lerpTo(const std::optional<CustomRoundedRectangleBorder> &b, double t) const;
    static QRectF rectForCorner(QPointF corner, QSizeF radius, double xDirection, double yDirection,
                                double strokeWidth);
    static QPen createPaintForBorder(const BorderSide &side);

    friend bool operator==(const CustomRoundedRectangleBorder &,
                           const CustomRoundedRectangleBorder &) = default;
};
