#include "controls/TinyButton.h"

#include "look/AppText.h"
#include "look/Theme.h"

#include <QKeyEvent>
#include <QPainter>

TinyButton::TinyButton(const QString &name, const QString &text, QWidget *parent)
    : QWidget(parent), buttonName(name), caption(text) {
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus); // a click presses the button, it does not focus it
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

TinyButton::~TinyButton() {
    if (formState)
        formState->unregisterField(this);
}

void TinyButton::setFormState(FormState *state) {
    if (formState)
        formState->unregisterField(this);
    formState = state;
    if (formState)
        formState->registerField(this);
}

void TinyButton::setSelected(bool isSelected) {
    selected = isSelected;
    update();
}

ColorPair TinyButton::outerColors() const {
    if (focused)
        return {Theme::hoverStart, Theme::hoverEnd};
    if (pressed)
        return {Theme::primaryStart, Theme::primaryEnd};
    if (hovered || selected)
        return {Theme::hoverStart, Theme::hoverEnd};
    return {Theme::primaryStart, Theme::primaryEnd};
}

ColorPair TinyButton::contentColors() const {
    if (focused || hovered || selected)
        return {Theme::hoverStart, Theme::hoverEnd};
    return {kColorWhite, kColorWhite};
}

TextType TinyButton::textType() const {
    return focused || hovered || selected ? TextType::hover : TextType::primary;
}

QMargins TinyButton::contentPadding() const {
    return caption.size() < 2 ? QMargins(14, 1, 14, 1) : QMargins(4, 1, 4, 1);
}

QSize TinyButton::sizeHint() const {
    const QFontMetrics metrics(AppText::roleStyle(TextType::primary).font);
    const QMargins p = contentPadding();
    return {metrics.horizontalAdvance(caption) + 4 + p.left() + p.right() + 4,
            metrics.height() + 4 + p.top() + p.bottom() + 4};
}

void TinyButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(rect());
    GradientBox::fill(painter, outer, Theme::radius, outerColors());
    const QRectF inner = outer.adjusted(2, 2, -2, -2);
    GradientBox::fill(painter, inner, Theme::radius, contentColors());
    const AppText::Style style = AppText::roleStyle(textType());
    painter.setFont(style.font);
    painter.setPen(style.color);
    painter.drawText(inner.marginsRemoved(contentPadding()),
                     static_cast<int>(AppText::alignmentOf(textAlign) | Qt::AlignVCenter | Qt::TextWordWrap),
                     caption);
}

void TinyButton::enterEvent(QEnterEvent *) {
    hovered = true;
    update();
}

void TinyButton::leaveEvent(QEvent *) {
    hovered = false;
    pressed = false;
    update();
}

void TinyButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        pressed = true;
    update();
}

void TinyButton::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasPressed = pressed;
    pressed = false;
    update();
    if (wasPressed && rect().contains(event->position().toPoint()))
        tap();
}

void TinyButton::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TinyButton::focusInEvent(QFocusEvent *) {
    focused = true;
    update();
}

void TinyButton::focusOutEvent(QFocusEvent *) {
    focused = false;
    update();
}

void TinyButton::tap() {
    if (onTap)
        onTap(); // the task runs on by itself; nothing waits for it here
}
