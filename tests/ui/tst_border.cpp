/*
 * Draws a BorderDecorator into an image and samples single pixels, and checks
 * CustomRoundedRectangleBorder as plain values without painting. The pixel tests go through
 * render() and compare what they read by near() with the frame colour or the error colour. Their
 * sample points assume the default size of 200 by 60, so another size would move the edges away
 * from them. Each test builds its own border or cell, so none depends on another having run.
 */
#include "look/BorderDecorator.h"
#include "look/CustomRoundedRectangleBorder.h"
#include "look/Theme.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {
const QColor kFrame = QColor::fromRgba(0xFFDCDCDC);
const QColor kError = QColor::fromRgba(0xFFD32F2F);

// A decorator around an empty child, drawn on a transparent image without any window background.
QImage render(BorderDecorator &cell, QSize size = QSize(200, 60)) {
    // The cell is not shown here, so it gets its size directly; the image has the same size, which
    // makes pixel coordinates equal to widget coordinates.
    cell.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the rounded corner test reads the alpha of a spot
    // where nothing is drawn.
    image.fill(Qt::transparent);
    cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The tolerance bounds the sum of the three channel differences, not each channel, and alpha is
// ignored. Frame grey against white gives 3 * 35 = 105, so the default of 40 tells them apart.
bool near(const QColor &a, const QColor &b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
           tolerance;
}

Stick rowMiddleCell() {
    Stick s;
    s.inStick = true;
    s.inRow = true;
    // The first side is the top one, as the pixels read in stickCellDrawsItsOwnSidesOnly show; it
    // is the only external side.
    s.border = {StickSide::external, StickSide::internal, StickSide::internal, StickSide::internal};
    return s;
}
} // namespace

// Qt Test runs the private slots in the order of their declaration; a slot ending in _data fills
// the table for the slot it is named after.
class TestBorder : public QObject {
    Q_OBJECT

private slots:
    void rectForCornerMovesInByHalfTheStroke_data();
    void rectForCornerMovesInByHalfTheStroke();
    void dimensionsScaleAndLerp();
    void frameOutsideStickTurnsRedWithError();
    void stickCellDrawsItsOwnSidesOnly();
    void squareCornerIsClosedByTheNeighbourSide();
    void labelAndVisibility();
};

void TestBorder::rectForCornerMovesInByHalfTheStroke_data() {
    QTest::addColumn<QPointF>("corner");
    // The signs of dx and dy point from the corner into the rectangle: 1 is right or down, -1 is
    // left or up.
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QRectF>("expected");
    // Radius 11, stroke 2: the circle's box, moved in by 1 on both axes.
    QTest::newRow("top-left") << QPointF(0, 0) << 1.0 << 1.0 << QRectF(1, 1, 20, 20);
    // The circle's centre is 11 in from the corner, at (89, 11). Its box of 22 loses 1 on each
    // side, so it runs from 79 to 99 across and from 1 to 21 down.
    QTest::newRow("top-right") << QPointF(100, 0) << -1.0 << 1.0 << QRectF(79, 1, 20, 20);
    QTest::newRow("bottom-right") << QPointF(100, 50) << -1.0 << -1.0 << QRectF(79, 29, 20, 20);
    QTest::newRow("bottom-left") << QPointF(0, 50) << 1.0 << -1.0 << QRectF(1, 29, 20, 20);
}

void TestBorder::rectForCornerMovesInByHalfTheStroke() {
    QFETCH(QPointF, corner);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QTEST(CustomRoundedRectangleBorder::rectForCorner(corner, QSizeF(11, 11), dx, dy, 2), "expected");
}

void TestBorder::dimensionsScaleAndLerp() {
    Stick stick = Stick::none();
    stick.inStick = true;
    stick.border.left = StickSide::external;
    const auto border = CustomRoundedRectangleBorder::fromStick(stick, std::nullopt);
    // The margins are in the order left, top, right, bottom: an external side is 2 wide, an
    // internal one 0.5.
    QCOMPARE(border.dimensions(), QMarginsF(2, 0.5, 0.5, 0.5));
    // A corner takes the stroke of the top or bottom side, not of the left one, although the left
    // is the thick side here.
    QCOMPARE(border.topLeftCorner, border.top);
    QCOMPARE(border.bottomRightCorner, border.bottom);
    const auto half = border.scale(0.5);
    QCOMPARE(half.left.width, 1.0);
    QCOMPARE(half.radii.topLeft, QSizeF(5.5, 5.5));
    // Interpolating from no border is the same as scaling: halfway gives half the widths and half
    // the radii.
    QCOMPARE(border.lerpFrom(std::nullopt, 0.5), half);
    QCOMPARE(border.lerpFrom(border.scale(0), 1.0), border);
    QCOMPARE(half.lerpTo(border, 1.0), border);
    // The inner path keeps 2 clear on all four sides, the width of the widest side, even where the
    // side itself is 0.5 wide.
    QCOMPARE(border.getInnerPath(QRectF(0, 0, 100, 40)).boundingRect(), QRectF(2, 2, 96, 36));
}

void TestBorder::frameOutsideStickTurnsRedWithError() {
    auto *child = new QWidget;
    BorderDecorator cell(child, Stick::none());
    cell.setLabelText(QStringLiteral("Name"));
    QImage image = render(cell);
    // Middle of the left edge: the 1-unit frame; inside it white.
    QVERIFY(near(image.pixelColor(0, 30), kFrame));
    QVERIFY(near(image.pixelColor(5, 45), Qt::white));
    cell.setHasError(true);
    // The image is a snapshot, so a change of state shows only after rendering again.
    image = render(cell);
    QVERIFY(near(image.pixelColor(0, 30), kError));
    QVERIFY(near(image.pixelColor(199, 30), kError));
    QCOMPARE(cell.getTextColor(), kError);
}

void TestBorder::stickCellDrawsItsOwnSidesOnly() {
    BorderDecorator cell(new QWidget, rowMiddleCell());
    QImage image = render(cell);
    // External top: two rows of frame colour; internal right side: a faint line, not thick.
    QVERIFY(near(image.pixelColor(100, 0), kFrame));
    QVERIFY(near(image.pixelColor(100, 1), kFrame));
    QVERIFY(near(image.pixelColor(100, 3), Qt::white));
    // One pixel in from the right edge, a side 2 wide would still show the full frame colour. The
    // tight tolerance lets a faint tint pass.
    QVERIFY(!near(image.pixelColor(198, 30), kFrame, 10));
    cell.setHasError(true);
    image = render(cell);
    QVERIFY(near(image.pixelColor(100, 0), kError));
    // The internal sides turn red too, but stay thin.
    QVERIFY(image.pixelColor(199, 30).red() > image.pixelColor(199, 30).green() + 20);
    QVERIFY(near(image.pixelColor(195, 30), Qt::white));
}

void TestBorder::squareCornerIsClosedByTheNeighbourSide() {
    // Top-left not rounded: the top edge starts after the left side's width, which fills the corner.
    Stick stick = Stick::none();
    stick.inStick = true;
    // The second radius belongs to the top-right corner, the one found empty at the end of this
    // test.
    stick.borderRadius = {0, Stick::kRadius, 0, 0};
    stick.border = {StickSide::external, StickSide::external, StickSide::internal, StickSide::external};
    BorderDecorator cell(new QWidget, stick);
    const QImage image = render(cell);
    QVERIFY(near(image.pixelColor(0, 0), kFrame));
    // Both sides that meet here are 2 wide, so the square corner is filled 2 by 2.
    QVERIFY(near(image.pixelColor(1, 1), kFrame));
    // The rounded corner leaves its very corner empty.
    QVERIFY(image.pixelColor(199, 0).alpha() < 128);
}

void TestBorder::labelAndVisibility() {
    BorderDecorator cell(new QWidget, Stick::none());
    cell.setLabelText(QString());
    QCOMPARE(cell.shownLabel(), QString());
    cell.setLabelText(QStringLiteral("City"));
    QCOMPARE(cell.shownLabel(), QStringLiteral("City "));
    cell.resize(200, 60);
    // Qt reports a child as visible only when its ancestors are shown too, so the cell has to be
    // on screen before the label is checked.
    cell.show();
    auto *label = cell.findChild<QLabel *>(QStringLiteral("decoratorLabel"));
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->x(), 13);
    cell.setDecoratorVisible(false);
    QCOMPARE(cell.sizeHint(), QSize(0, 0));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below it because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestBorder)
#include "tst_border.moc"
