#include "controls/Button.h"

#include "look/AppText.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

QCoro::Task<> readyTask() {
    co_return;
}

Button::Button(Type buttonKind, const QString &name, const QString &text, QWidget *parent)
    : QWidget(parent), kind(buttonKind), buttonName(name), caption(text) {
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus); // a click presses the button, it does not focus it
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    spinnerTimer = new QTimer(this);
    spinnerTimer->setInterval(40);
    connect(spinnerTimer, &QTimer::timeout, this, [this] {
        spinnerAngle = (spinnerAngle + 30) % 360;
        update();
    });
}

Button::~Button() {
    if (formState)
        formState->unregisterField(this);
}

void Button::setClickHandler(std::function<void()> handler) {
    onTap = [handler]() {
        if (handler)
            handler();
        return readyTask();
    };
}

void Button::setButtonEnabled(bool isEnabled) {
    enabled = isEnabled;
    setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void Button::setSmall(bool isSmall) {
    small = isSmall;
    updateGeometry();
}

void Button::setValue(ButtonValue value) {
    buttonValue = value;
    update();
}

void Button::setStyles(std::optional<ButtonStyles> buttonStyles) {
    styles = std::move(buttonStyles);
    update();
}

void Button::setIcon(std::optional<GenIcon> buttonIcon) {
    icon = std::move(buttonIcon);
    updateGeometry();
}

void Button::setCompactCaption(bool compact) {
    compactCaption = compact;
    updateGeometry();
}

void Button::setFontSize(std::optional<double> size) {
    fontSize = size;
    updateGeometry();
}

void Button::setPadding(std::optional<QMargins> contentPadding) {
    padding = contentPadding;
    updateGeometry();
}

void Button::setFormState(FormState *state) {
    if (formState)
        formState->unregisterField(this);
    formState = state;
    if (formState)
        formState->registerField(this);
}

const ButtonStyles &Button::effectiveStyles() const {
    if (styles)
        return *styles;
    return kind == Type::main ? ButtonStyles::mainStyles() : ButtonStyles::otherStyles();
}

ColorPair Button::getColors() const {
    const ButtonStyles &s = effectiveStyles();
    if (!enabled)
        return {0xFF9E9E9E, 0xFF9E9E9E};
    if (focused)
        return s.hoverColors;
    if (pressed)
        return s.pressedColors;
    if (hovered || buttonValue.selected)
        return s.hoverColors;
    return s.colors;
}

ColorPair Button::getColorsBack() const {
    if (enabled && (focused || hovered || buttonValue.selected))
        return effectiveStyles().hoverColors;
    return getColors();
}

TextType Button::getTextType() const {
    if (!enabled)
        return TextType::disabled;
    if (focused || hovered || buttonValue.selected)
        return TextType::hover;
    return TextType::primary;
}

QColor Button::getTextColor() const {
    if (enabled && !focused && !pressed && !hovered)
        return Theme::color(effectiveStyles().textColor);
    return Qt::white;
}

QMargins Button::getContentPadding() const {
    if (small) {
        if (caption.size() > 1)
            return {4, 7, 4, 7};
        if (compactCaption && padding)
            return *padding;
        return {14, 7, 14, 7};
    }
    if (padding)
        return *padding;
    const ButtonStyles &s = effectiveStyles();
    return {s.paddingHorizontal, s.paddingVertical, s.paddingHorizontal, s.paddingVertical};
}

QMargins Button::shadowMargins() const {
    return small ? QMargins() : QMargins(4, 2, 4, 8);
}

QFont Button::captionFont() const {
    const ButtonStyles &s = effectiveStyles();
    return Theme::font(fontSize.value_or(s.fontSize), s.fontWeight);
}

QSize Button::sizeHint() const {
    const QFontMetrics metrics(captionFont());
    const QMargins content = getContentPadding();
    int width = metrics.horizontalAdvance(caption) + 4; // AppText's own padding
    if (icon)
        width += 16 + 8;
    if (loading || showLoading)
        width += 16 + 16;
    const int textHeight = metrics.height() + (compactCaption ? 0 : 4);
    const QMargins shadow = shadowMargins();
    return {width + content.left() + content.right() + 4 + shadow.left() + shadow.right(),
            textHeight + content.top() + content.bottom() + 4 + shadow.top() + shadow.bottom()};
}

void Button::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).marginsRemoved(shadowMargins());
    if (!small)
        GradientBox::shadow(painter, outer, Theme::radius);
    GradientBox::fill(painter, outer, Theme::radius, getColors());
    const QRectF inner = outer.adjusted(2, 2, -2, -2);
    GradientBox::fill(painter, inner, Theme::radius, getColorsBack());

    const QRectF content = inner.marginsRemoved(getContentPadding());
    const QFontMetrics metrics(captionFont());
    const double textWidth = std::min<double>(metrics.horizontalAdvance(caption) + 4, content.width());
    double rowWidth = textWidth + (icon ? 24 : 0) + (loading ? 32 : 0);
    double x = content.left();
    const Qt::Alignment align = AppText::alignmentOf(textAlign);
    if (align & Qt::AlignHCenter)
        x = content.center().x() - rowWidth / 2;
    else if (align & Qt::AlignRight)
        x = content.right() - rowWidth;
    const QColor textColor = getTextColor();
    if (icon) {
        paintSymbol(painter, QRectF(x, content.center().y() - 8, 16, 16), icon->name,
                    icon->color ? Theme::color(*icon->color) : textColor);
        x += 24;
    }
    painter.setFont(captionFont());
    painter.setPen(textColor);
    painter.drawText(QRectF(x + 2, inner.top(), textWidth - 4, inner.height()), Qt::AlignCenter,
                     metrics.elidedText(caption, Qt::ElideRight, static_cast<int>(textWidth - 4)));
    x += textWidth;
    if (loading) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawArc(QRectF(x + 8, content.center().y() - 8, 16, 16), -spinnerAngle * 16, 270 * 16);
    }
}

void Button::enterEvent(QEnterEvent *) {
    if (!enabled)
        return;
    hovered = true;
    update();
}

void Button::leaveEvent(QEvent *) {
    hovered = false;
    pressed = false;
    update();
}

void Button::mousePressEvent(QMouseEvent *event) {
    if (!enabled || event->button() != Qt::LeftButton)
        return;
    if (!loading)
        pressed = true;
    update();
}

void Button::mouseReleaseEvent(QMouseEvent *event) {
    if (!enabled || event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = pressed;
    pressed = false;
    update();
    if (!wasPressed || loading || !rect().contains(event->position().toPoint()))
        return;
    runTap(this, onTap, showLoading);
}

void Button::keyPressEvent(QKeyEvent *event) {
    if (enabled &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        runTap(this, onTap, false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Button::focusInEvent(QFocusEvent *event) {
    focused = true;
    update();
    if (!visibleFlag && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void Button::focusOutEvent(QFocusEvent *) {
    focused = false;
    update();
}

QCoro::Task<> Button::runTap(QPointer<Button> self, TapHandler handler, bool withLoading) {
    if (!handler)
        co_return;
    if (withLoading) {
        self->loading = true;
        self->spinnerTimer->start();
        self->updateGeometry();
        self->update();
    }
    try {
        co_await handler();
    } catch (const std::exception &error) {
        qWarning("Button: tap handler failed: %s", error.what());
    }
    if (self && withLoading) {
        self->loading = false;
        self->spinnerTimer->stop();
        self->updateGeometry();
        self->update();
    }
}
