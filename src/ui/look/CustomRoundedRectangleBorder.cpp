/*
 * Describes and draws a rounded border whose four sides and four corners each have their own
 * colour and width. fromStick() builds one from a cell's place in a stick; paint() strokes it
 * piece by piece inside a rectangle, while getOuterPath() and getInnerPath() give closed shapes
 * for filling. dimensions() tells how much room the sides take. scale(), lerpFrom() and lerpTo()
 * return changed copies for the steps between two borders and leave the original as it was.
 */
#include "look/CustomRoundedRectangleBorder.h"

#include "look/Theme.h"

#include <QPainter>
#include <numbers>

namespace {
// The override replaces the colour alone; the width still follows from the kind of side, so an
// override doesn't move the layout.
BorderSide sideOf(StickSide side, std::optional<QColor> overrideColor) {
    const double width = side == StickSide::external ? Stick::kExternalWidth : Stick::kInternalWidth;
    return {overrideColor.value_or(Theme::color(Stick::kSideColor)), width};
}

BorderSide lerpSide(const BorderSide &a, const BorderSide &b, double t) {
    // From width 1 to 3 at t = 0.25 this gives 1.5. A t outside 0 to 1 can take the width below
    // zero, hence the max in the result.
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    QColor color = QColor::fromRgbF(static_cast<float>(mix(a.color.redF(), b.color.redF())),
                                    static_cast<float>(mix(a.color.greenF(), b.color.greenF())),
                                    static_cast<float>(mix(a.color.blueF(), b.color.blueF())),
                                    static_cast<float>(mix(a.color.alphaF(), b.color.alphaF())));
    return {color, std::max(0.0, mix(a.width, b.width))};
}

QSizeF lerpSize(QSizeF a, QSizeF b, double t) {
    return a + (b - a) * t;
}

// Qt measures arc angles counter-clockwise in 1/16 degrees; the geometry is written clockwise in
// radians, as the screen's y axis points down.
void arc(QPainter &canvas, const QRectF &box, double start, double sweep) {
    // A quarter turn, pi / 2, is 90 degrees or 1440 sixteenths. The minus signs below turn
    // clockwise into Qt's direction: start pi with sweep pi / 2 runs from the left point of the
    // ellipse up to its top.
    const double toSixteenths = 180.0 / std::numbers::pi * 16;
    canvas.drawArc(box, static_cast<int>(-start * toSixteenths), static_cast<int>(-sweep * toSixteenths));
}
} // namespace

CustomRoundedRectangleBorder CustomRoundedRectangleBorder::fromStick(const Stick &stick,
                                                                     std::optional<QColor> overrideColor) {
    CustomRoundedRectangleBorder b;
    b.left = sideOf(stick.border.left, overrideColor);
    b.right = sideOf(stick.border.right, overrideColor);
    b.top = sideOf(stick.border.top, overrideColor);
    b.bottom = sideOf(stick.border.bottom, overrideColor);
    // Corners take the look of the horizontal side they join, so a change of width between top and
    // left falls where the arc meets the left side.
    b.topLeftCorner = b.top;
    b.topRightCorner = b.top;
    b.bottomLeftCorner = b.bottom;
    b.bottomRightCorner = b.bottom;
    const StickCorners &c = stick.borderRadius;
    // The stick has one number per corner, used for both width and height, so these corners are
    // circular.
    b.radii = {QSizeF(c.topLeft, c.topLeft), QSizeF(c.topRight, c.topRight),
               QSizeF(c.bottomLeft, c.bottomLeft), QSizeF(c.bottomRight, c.bottomRight)};
    return b;
}

QPen CustomRoundedRectangleBorder::createPaintForBorder(const BorderSide &side) {
    QPen pen(side.color, side.width);
    // A flat cap ends the stroke exactly at its end point; a square one would run on into the
    // neighbouring side or arc.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QRectF CustomRoundedRectangleBorder::rectForCorner(QPointF corner, QSizeF radius, double xDirection,
                                                   double yDirection, double strokeWidth) {
    // The pen is centred on its path, so the ellipse is moved in by half the stroke to keep the
    // outer edge on the radius. For corner (0, 0), radius 10 and stroke 2, h is 1 and the box runs
    // from 1 to 19: an arc of radius 9 whose stroke covers 8 to 10.
    const double h = strokeWidth / 2;
    const double sx = xDirection < 0 ? -1 : 1;
    const double sy = yDirection < 0 ? -1 : 1;
    const QPointF first = corner + QPointF(sx * h, sy * h);
    const QPointF second = first + QPointF(2 * sx * (radius.width() - h), 2 * sy * (radius.height() - h));
    // For a right or bottom corner the second point lies left of or above the first, so the
    // rectangle has to be normalized.
    return QRectF(first, second).normalized();
}

// Goes clockwise from the top-left corner, alternating arc and side. Sides stop where the radii
// begin and lie half their width inside the rectangle, so nothing is drawn beyond its edge. A
// corner with radius width 0 gets no arc.
void CustomRoundedRectangleBorder::paint(QPainter &canvas, const QRectF &rect) const {
    const double L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    const Radii &r = radii;
    const double pi = std::numbers::pi;
    canvas.save();
    canvas.setBrush(Qt::NoBrush);

    if (r.topLeft.width() != 0) {
        canvas.setPen(createPaintForBorder(topLeftCorner));
        arc(canvas, rectForCorner({L, T}, r.topLeft, 1, 1, topLeftCorner.width), pi, pi / 2);
    }
    canvas.setPen(createPaintForBorder(top));
    {
        // At a square corner the top line starts after the left side's width, because the left
        // line runs all the way up to T and fills that corner. With a left width of 2 it starts at
        // L + 2. Without this the corner would be painted twice, which shows with a translucent
        // colour.
        const double e = r.topLeft.width() == 0 ? left.width : 0;
        canvas.drawLine(QPointF(L + r.topLeft.width() + e, T + top.width / 2),
                        QPointF(R - r.topRight.width(), T + top.width / 2));
    }
    if (r.topRight.width() != 0) {
        canvas.setPen(createPaintForBorder(topRightCorner));
        arc(canvas, rectForCorner({R, T}, r.topRight, -1, 1, topRightCorner.width), 3 * pi / 2, pi / 2);
    }
    canvas.setPen(createPaintForBorder(right));
    {
        // The same rule one corner on: the top line has reached R, so the right side starts below
        // it.
        const double e = r.topRight.width() == 0 ? top.width : 0;
        canvas.drawLine(QPointF(R - right.width / 2, T + r.topRight.height() + e),
                        QPointF(R - right.width / 2, B - r.bottomRight.height()));
    }
    if (r.bottomRight.width() != 0) {
        canvas.setPen(createPaintForBorder(bottomRightCorner));
        arc(canvas, rectForCorner({R, B}, r.bottomRight, -1, -1, bottomRightCorner.width), 0, pi / 2);
    }
    canvas.setPen(createPaintForBorder(bottom));
    {
        // The right side has reached B, so the bottom line, drawn from right to left, starts
        // beside it.
        const double e = r.bottomRight.width() == 0 ? right.width : 0;
        canvas.drawLine(QPointF(R - r.bottomRight.width() - e, B - bottom.width / 2),
                        QPointF(L + r.bottomLeft.width(), B - bottom.width / 2));
    }
    if (r.bottomLeft.width() != 0) {
        canvas.setPen(createPaintForBorder(bottomLeftCorner));
        arc(canvas, rectForCorner({L, B}, r.bottomLeft, 1, -1, bottomLeftCorner.width), pi / 2, pi / 2);
    }
    canvas.setPen(createPaintForBorder(left));
    {
        // The left line starts above the bottom line and closes the ring at T, in the square the
        // top line left free.
        const double e = r.bottomLeft.width() == 0 ? bottom.width : 0;
        canvas.drawLine(QPointF(L + left.width / 2, B - r.bottomLeft.height() - e),
                        QPointF(L + left.width / 2, T + r.topLeft.height()));
    }
    canvas.restore();
}

namespace {
// Traces the outline clockwise. The box of an arc is twice the radius in size and touches the
// corner, and the sweep of -90 is clockwise in Qt's angles. The radii are used as given and aren't
// reduced for a small rectangle.
QPainterPath roundedPath(const QRectF &rect, const CustomRoundedRectangleBorder::Radii &r) {
    QPainterPath path;
    const double L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    path.moveTo(L + r.topLeft.width(), T);
    path.lineTo(R - r.topRight.width(), T);
    // Starts at the top of the ellipse (90) and ends at its right point (0), where the next line
    // goes on downwards.
    path.arcTo(QRectF(R - 2 * r.topRight.width(), T, 2 * r.topRight.width(), 2 * r.topRight.height()), 90,
               -90);
    path.lineTo(R, B - r.bottomRight.height());
    path.arcTo(QRectF(R - 2 * r.bottomRight.width(), B - 2 * r.bottomRight.height(),
                      2 * r.bottomRight.width(), 2 * r.bottomRight.height()),
               0, -90);
    path.lineTo(L + r.bottomLeft.width(), B);
    path.arcTo(QRectF(L, B - 2 * r.bottomLeft.height(), 2 * r.bottomLeft.width(), 2 * r.bottomLeft.height()),
               270, -90);
    path.lineTo(L, T + r.topLeft.height());
    path.arcTo(QRectF(L, T, 2 * r.topLeft.width(), 2 * r.topLeft.height()), 180, -90);
    path.closeSubpath();
    return path;
}
} // namespace

QPainterPath CustomRoundedRectangleBorder::getOuterPath(const QRectF &rect) const {
    return roundedPath(rect, radii);
}

QPainterPath CustomRoundedRectangleBorder::getInnerPath(const QRectF &rect) const {
    // One inset for all sides, the widest of the eight widths: with left 2 and the rest 1, the
    // path moves in by 2 everywhere. The radii stay those of the outer path.
    const double widest = std::max({left.width, right.width, top.width, bottom.width, topLeftCorner.width,
                                    topRightCorner.width, bottomLeftCorner.width, bottomRightCorner.width});
    return roundedPath(rect.adjusted(widest, widest, -widest, -widest), radii);
}

QMarginsF CustomRoundedRectangleBorder::dimensions() const {
    // QMarginsF takes left, top, right, bottom. The corner widths don't count here.
    return {left.width, top.width, right.width, bottom.width};
}

CustomRoundedRectangleBorder CustomRoundedRectangleBorder::scale(double t) const {
    CustomRoundedRectangleBorder b = *this;
    // Widths and radii shrink together and colours stay: at t = 0.5 a width of 2 with radius 10
    // becomes 1 with radius 5.
    for (BorderSide *side : {&b.left, &b.right, &b.top, &b.bottom, &b.topLeftCorner, &b.topRightCorner,
                             &b.bottomLeftCorner, &b.bottomRightCorner})
        side->width *= t;
    b.radii = {radii.topLeft * t, radii.topRight * t, radii.bottomLeft * t, radii.bottomRight * t};
    return b;
}

CustomRoundedRectangleBorder
CustomRoundedRectangleBorder::lerpFrom(const std::optional<CustomRoundedRectangleBorder> &a, double t) const {
    // With nothing to start from, the border grows out of zero width and radius. Otherwise t = 0
    // gives a and t = 1 gives this border.
    if (!a)
        return scale(t);
    CustomRoundedRectangleBorder b;
    b.left = lerpSide(a->left, left, t);
    b.right = lerpSide(a->right, right, t);
    b.top = lerpSide(a->top, top, t);
    b.bottom = lerpSide(a->bottom, bottom, t);
    b.topLeftCorner = lerpSide(a->topLeftCorner, topLeftCorner, t);
    b.topRightCorner = lerpSide(a->topRightCorner, topRightCorner, t);
    b.bottomLeftCorner = lerpSide(a->bottomLeftCorner, bottomLeftCorner, t);
    b.bottomRightCorner = lerpSide(a->bottomRightCorner, bottomRightCorner, t);
    b.radii = {lerpSize(a->radii.topLeft, radii.topLeft, t), lerpSize(a->radii.topRight, radii.topRight, t),
               lerpSize(a->radii.bottomLeft, radii.bottomLeft, t),
               lerpSize(a->radii.bottomRight, radii.bottomRight, t)};
    return b;
}

CustomRoundedRectangleBorder
CustomRoundedRectangleBorder::lerpTo(const std::optional<CustomRoundedRectangleBorder> &b, double t) const {
    // The mirror of lerpFrom: with no target the border shrinks, at t = 0.25 to three quarters of
    // its size and at t = 1 to nothing.
    if (!b)
        return scale(1 - t);
    // The target does the mixing with this border as its start, so t = 0 is still this one and t =
    // 1 is b.
    return b->lerpFrom(*this, t);
}
