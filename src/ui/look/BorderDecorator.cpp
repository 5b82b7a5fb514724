#include "look/BorderDecorator.h"

#include "look/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

BorderDecorator::BorderDecorator(QWidget *child, const Stick &stick, QWidget *parent)
    : QWidget(parent), childWidget(child), cellStick(stick), label(new QLabel(this)),
      layout(new QVBoxLayout(this)) {
    setCursor(Qt::PointingHandCursor);
    layout->setContentsMargins(insets());
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    label->setObjectName(QStringLiteral("decoratorLabel"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(Theme::font(12, 400));
    refreshLabel();
}

QMargins BorderDecorator::insets() const {
    if (!cellStick.inStick)
        return {1, 1, 1, 1};
    const QMarginsF d = stickyBorder().dimensions();
    return {static_cast<int>(std::ceil(d.left())), static_cast<int>(std::ceil(d.top())),
            static_cast<int>(std::ceil(d.right())), static_cast<int>(std::ceil(d.bottom()))};
}

void BorderDecorator::setHasError(bool hasError) {
    error = hasError;
    refreshLabel();
    update();
}

void BorderDecorator::setLabelText(const QString &text) {
    labelText = text;
    refreshLabel();
}

void BorderDecorator::setSuffixText(const QString &text) {
    suffixText = text;
    refreshLabel();
}

void BorderDecorator::setDecoratorVisible(bool visible) {
    decoratorVisible = visible;
    if (childWidget)
        childWidget->setVisible(visible);
    label->setVisible(visible && !labelText.isEmpty());
    updateGeometry();
    update();
}

void BorderDecorator::setFillColor(const QColor &color) {
    fillColor = color;
    update();
}

QString BorderDecorator::shownLabel() const {
    return labelText.isEmpty() ? QString() : labelText + u' ' + suffixText;
}

QColor BorderDecorator::getTextColor() const {
    return Theme::color(error ? Theme::errorColor : Theme::labelColor);
}

ColorPair BorderDecorator::getColors() const {
    return error ? ColorPair{Theme::errorColor, Theme::errorColor}
                 : ColorPair{Theme::frameColor, Theme::frameColor};
}

CustomRoundedRectangleBorder BorderDecorator::stickyBorder() const {
    return CustomRoundedRectangleBorder::fromStick(
        cellStick, error ? std::optional<QColor>(Theme::color(Theme::errorColor)) : std::nullopt);
}

void BorderDecorator::refreshLabel() {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, getTextColor());
    label->setPalette(p);
    label->setVisible(decoratorVisible && !labelText.isEmpty());
    const int width = std::max(0, this->width() - Theme::labelPadding - 4);
    label->setText(label->fontMetrics().elidedText(shownLabel(), Qt::ElideRight, width));
    label->setGeometry(Theme::labelPadding, 1, width, label->fontMetrics().height() + 2);
    label->raise();
}

QSize BorderDecorator::sizeHint() const {
    if (!decoratorVisible)
        return {0, 0};
    return QWidget::sizeHint();
}

QSize BorderDecorator::minimumSizeHint() const {
    if (!decoratorVisible)
        return {0, 0};
    return QWidget::minimumSizeHint();
}

void BorderDecorator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    refreshLabel();
}

void BorderDecorator::mouseReleaseEvent(QMouseEvent *event) {
    if (onTap && rect().contains(event->position().toPoint()))
        onTap();
}

void BorderDecorator::paintEvent(QPaintEvent *) {
    if (!decoratorVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cell(rect());
    const CustomRoundedRectangleBorder shape = stickyBorder();
    if (!cellStick.inStick) {
        const QPainterPath outer = shape.getOuterPath(cell);
        painter.fillPath(outer, Theme::color(getColors().first));
        painter.fillPath(shape.getOuterPath(cell.adjusted(1, 1, -1, -1)), fillColor);
        return;
    }
    painter.fillPath(shape.getOuterPath(cell.marginsRemoved(shape.dimensions())), fillColor);
    shape.paint(painter, cell);
}
