/*
 * Frames a child widget, lays its label over the top-left corner and reports taps. The setters
 * change one piece of state and then refresh the label, repaint or renew the geometry, as that
 * state requires. The stick decides the frame: insets() keeps the child clear of it, and
 * paintEvent draws a plain ring outside a stick or the per-side border within one. The error flag
 * recolours both label and frame.
 */
#include "look/BorderDecorator.h"

#include "look/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

BorderDecorator::BorderDecorator(QWidget *child, const Stick &stick, QWidget *parent)
    : QWidget(parent), m_childWidget(child), m_cellStick(stick), m_label(new QLabel(this)),
      m_layout(new QVBoxLayout(this)) {
    setCursor(Qt::PointingHandCursor);
    // Set once: the stick doesn't change later, and an error alters the colour of the border but
    // not its widths.
    m_layout->setContentsMargins(insets());
    m_layout->setSpacing(0);
    if (child)
        m_layout->addWidget(child);
    m_label->setObjectName(QStringLiteral("decoratorLabel"));
    // Clicks on the label pass through to this widget, so they count as taps too.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFont(Theme::font(12, 400));
    refreshLabel();
}

QMargins BorderDecorator::insets() const {
    if (!m_cellStick.inStick)
        return {1, 1, 1, 1};
    const QMarginsF d = stickyBorder().dimensions();
    // Rounded up so that the child never covers part of a line: a side 0.5 wide reserves 1.
    return {static_cast<int>(std::ceil(d.left())), static_cast<int>(std::ceil(d.top())),
            static_cast<int>(std::ceil(d.right())), static_cast<int>(std::ceil(d.bottom()))};
}

void BorderDecorator::setHasError(bool hasError) {
    m_error = hasError;
    refreshLabel();
    update();
}

void BorderDecorator::setLabelText(const QString &text) {
    m_labelText = text;
    refreshLabel();
}

void BorderDecorator::setSuffixText(const QString &text) {
    m_suffixText = text;
    refreshLabel();
}

void BorderDecorator::setDecoratorVisible(bool visible) {
    m_decoratorVisible = visible;
    if (m_childWidget)
        m_childWidget->setVisible(visible);
    m_label->setVisible(visible && !m_labelText.isEmpty());
    // The size hints are 0 by 0 while hidden, so the parent layout has to ask again. The decorator
    // itself isn't hidden, just its contents and painting.
    updateGeometry();
    update();
}

void BorderDecorator::setFillColor(const QColor &color) {
    m_fillColor = color;
    update();
}

QString BorderDecorator::shownLabel() const {
    // The suffix appears only together with a label.
    return m_labelText.isEmpty() ? QString() : m_labelText + u' ' + m_suffixText;
}

QColor BorderDecorator::getTextColor() const {
    return Theme::color(m_error ? Theme::errorColor : Theme::labelColor);
}

ColorPair BorderDecorator::getColors() const {
    return m_error ? ColorPair{Theme::errorColor, Theme::errorColor}
                   : ColorPair{Theme::frameColor, Theme::frameColor};
}

CustomRoundedRectangleBorder BorderDecorator::stickyBorder() const {
    return CustomRoundedRectangleBorder::fromStick(
        m_cellStick, m_error ? std::optional<QColor>(Theme::color(Theme::errorColor)) : std::nullopt);
}

void BorderDecorator::refreshLabel() {
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, getTextColor());
    m_label->setPalette(p);
    m_label->setVisible(m_decoratorVisible && !m_labelText.isEmpty());
    // The room depends on the widget's width, which is why resizeEvent comes back here to cut the
    // text anew. It doesn't go below 0 in a very narrow cell.
    const int width = std::max(0, this->width() - Theme::labelPadding - 4);
    m_label->setText(m_label->fontMetrics().elidedText(shownLabel(), Qt::ElideRight, width));
    m_label->setGeometry(Theme::labelPadding, 1, width, m_label->fontMetrics().height() + 2);
    // Keeps the label above the child, which covers the same area.
    m_label->raise();
}

QSize BorderDecorator::sizeHint() const {
    if (!m_decoratorVisible)
        return {0, 0};
    return QWidget::sizeHint();
}

QSize BorderDecorator::minimumSizeHint() const {
    if (!m_decoratorVisible)
        return {0, 0};
    return QWidget::minimumSizeHint();
}

void BorderDecorator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    refreshLabel();
}

void BorderDecorator::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_onTap) {
        // Without a handler the release goes on to the parent widget.
        event->ignore();
        return;
    }
    // Releasing outside the cell cancels the tap.
    if (rect().contains(event->position().toPoint()))
        m_onTap();
}

void BorderDecorator::paintEvent(QPaintEvent *) {
    if (!m_decoratorVisible)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cell(rect());
    const CustomRoundedRectangleBorder shape = stickyBorder();
    if (!m_cellStick.inStick) {
        const QPainterPath outer = shape.getOuterPath(cell);
        // Two fills make the ring: the whole shape in the frame colour, then the same shape 1
        // smaller on each side in the fill colour.
        painter.fillPath(outer, Theme::color(getColors().first));
        painter.fillPath(shape.getOuterPath(cell.adjusted(1, 1, -1, -1)), m_fillColor);
        return;
    }
    // The fill stays inside the border's widths, and the border is drawn after it.
    painter.fillPath(shape.getOuterPath(cell.marginsRemoved(shape.dimensions())), m_fillColor);
    shape.paint(painter, cell);
}
