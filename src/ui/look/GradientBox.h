#pragma once

#include "generator/GenStyle.h"

#include <QRectF>
#include <utility>

class QPainter;

using ColorPair = std::pair<GenColor, GenColor>;

// Drawing shared by the buttons, the search box and the title bar.
class GradientBox {
public:
    // A rounded box filled with a left-to-right gradient.
    static void fill(QPainter &painter, const QRectF &box, double radius, const ColorPair &colors);
    // The theme's shadow: grey at half opacity, spread 2, blur 5, offset (0, 3).
    static void shadow(QPainter &painter, const QRectF &box, double radius, double opacity = 0.5,
                       double spread = 2, double blur = 5, double dy = 3);
};
