/*
 * Paints a gradient push button and runs its handler as a coroutine. Mouse taps arrive through
 * PressState, keys through keyPressEvent and outside callers through press(); all three meet in
 * activate, which decides whether a run may start and hands it to runTap. The enabled, focus,
 * hover, press and selection states feed the colour methods, which paintEvent asks at each
 * repaint, so a change of state needs no stored colours. sizeHint, shownCaption and paintEvent
 * rely on the same margins and widths and must be changed together.
 */
#include "controls/Button.h"

#include "controls/PressState.h"
#include "generator/UiTask.h"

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
    : QWidget(parent), m_kind(buttonKind), m_buttonName(name), m_caption(text),
      m_press(new PressState(this)) {
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus); // a click presses the button, it does not focus it
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_press, &PressState::tapped, this, [this] { activate(true); });
    m_spinnerTimer = new QTimer(this);
    m_spinnerTimer->setInterval(40);
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        // 30 degrees every 40 ms makes a full turn in 12 steps, about half a second.
        m_spinnerAngle = (m_spinnerAngle + 30) % 360;
        update();
    });
}

// The form holds a plain registration of this button, so it has to be withdrawn here. m_formState
// is a QPointer and reads null if the form was destroyed first.
Button::~Button() {
    if (m_formState)
        m_formState->unregisterField(this);
}

void Button::setClickHandler(std::function<void()> handler) {
    // Wraps the plain function as a task, so that runTap treats both kinds of handler alike. The
    // lambda is set even for an empty handler, and a tap then does nothing.
    m_onTap = [handler]() {
        if (handler)
            handler();
        return readyTask();
    };
}

// Mouse taps are stopped by PressState, while keys and press() test m_enabled, so both have to be
// set together.
void Button::setButtonEnabled(bool isEnabled) {
    m_enabled = isEnabled;
    m_press->setEnabled(m_enabled);
    setFocusPolicy(m_enabled ? Qt::TabFocus : Qt::NoFocus);
    setCursor(m_enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void Button::setSmall(bool isSmall) {
    m_small = isSmall;
    updateGeometry();
}

void Button::setValue(ButtonValue value) {
    m_buttonValue = value;
    update();
}

void Button::setStyles(std::optional<ButtonStyles> buttonStyles) {
    m_styles = std::move(buttonStyles);
    update();
}

void Button::setIcon(std::optional<GenIcon> buttonIcon) {
    m_icon = std::move(buttonIcon);
    updateGeometry();
}

void Button::setCompactCaption(bool compact) {
    m_compactCaption = compact;
    updateGeometry();
}

void Button::setFontSize(std::optional<double> size) {
    m_fontSize = size;
    updateGeometry();
}

void Button::setPadding(std::optional<QMargins> contentPadding) {
    m_padding = contentPadding;
    updateGeometry();
}

// Leaves the old form before joining the new one, so the button is not left registered in both;
// null only detaches it.
void Button::setFormState(FormState *state) {
    if (m_formState)
        m_formState->unregisterField(this);
    m_formState = state;
    if (m_formState)
        m_formState->registerField(this);
}

bool Button::isHovered() const {
    return m_press->isHovered();
}

bool Button::isPressed() const {
    return m_press->isPressed() && !m_running;
}

// The reference can point into m_styles, so do not keep it across a call of setStyles.
const ButtonStyles &Button::effectiveStyles() const {
    if (m_styles)
        return *m_styles;
    return m_kind == Type::main ? ButtonStyles::mainStyles() : ButtonStyles::otherStyles();
}

// Colours of the outer box, of which only the rim stays visible. The order of the tests is the
// priority: a focused button keeps its hover colours even while it is held down.
ColorPair Button::getColors() const {
    const ButtonStyles &s = effectiveStyles();
    if (!m_enabled)
        return {0xFF9E9E9E, 0xFF9E9E9E};
    if (m_focused)
        return s.hoverColors;
    if (isPressed())
        return s.pressedColors;
    if (isHovered() || m_buttonValue.selected)
        return s.hoverColors;
    return s.colors;
}

// Colours of the inner face. Hover is tested before the press here, so an unfocused button held
// under the mouse shows pressed colours on its rim and hover colours on its face.
ColorPair Button::getColorsBack() const {
    if (m_enabled && (m_focused || isHovered() || m_buttonValue.selected))
        return effectiveStyles().hoverColors;
    return getColors();
}

TextType Button::getTextType() const {
    if (!m_enabled)
        return TextType::disabled;
    if (m_focused || isHovered() || m_buttonValue.selected)
        return TextType::hover;
    return TextType::primary;
}

// Selection alone does not change the text colour. A disabled button fails both tests and gets
// white.
QColor Button::getTextColor() const {
    if (m_enabled && !m_focused && !isPressed() && !isHovered())
        return Theme::color(effectiveStyles().textColor);
    // White reads on the dark blues of the main look; on the light greys of the other look (a
    // dialog's focused button, a hovered form button) the style's own colour stays.
    if (m_enabled && Theme::isLight(getColorsBack()))
        return Theme::color(effectiveStyles().textColor);
    return Qt::white;
}

// A small button with a caption of two or more characters ignores m_padding; with a single
// character it uses m_padding only when the caption is compact, otherwise 14 at the sides.
QMargins Button::getContentPadding() const {
    if (m_small) {
        if (m_caption.size() > 1)
            return {4, 7, 4, 7};
        if (m_compactCaption && m_padding)
            return *m_padding;
        return {14, 7, 14, 7};
    }
    if (m_padding)
        return *m_padding;
    const ButtonStyles &s = effectiveStyles();
    return {s.paddingHorizontal, s.paddingVertical, s.paddingHorizontal, s.paddingVertical};
}

// Room kept inside the widget for the shadow, deeper below than above. A small button has no
// shadow, so its box fills the whole widget.
QMargins Button::shadowMargins() const {
    return m_small ? QMargins() : QMargins(4, 2, 4, 8);
}

QFont Button::captionFont() const {
    const ButtonStyles &s = effectiveStyles();
    return Theme::font(m_fontSize.value_or(s.fontSize), s.fontWeight);
}

QSize Button::sizeHint() const {
    const QFontMetrics metrics(captionFont());
    const QMargins content = getContentPadding();
    int width = AppText::naturalWidth(captionFont(), m_caption) + 4; // AppText's own padding
    if (m_icon)
        width += 16 + 8;
    // Space for the spinner is reserved as soon as the button may show one, so its preferred width
    // does not jump when a run starts.
    if (m_loading || m_showLoading)
        width += 16 + 16;
    const int textHeight = metrics.height() + (m_compactCaption ? 0 : 4);
    const QMargins shadow = shadowMargins();
    // The extra 4 is the 2 pixel rim on both sides. A caption 60 wide without icon or spinner,
    // with side padding of 10, asks for 64 + 20 + 4 + 8 = 96.
    return {width + content.left() + content.right() + 4 + shadow.left() + shadow.right(),
            textHeight + content.top() + content.bottom() + 4 + shadow.top() + shadow.bottom()};
}

QString Button::shownCaption() const {
    const QRectF inner = QRectF(rect()).marginsRemoved(shadowMargins()).adjusted(2, 2, -2, -2);
    const QRectF content = inner.marginsRemoved(getContentPadding());
    // The 4 is the caption's own padding, taken off again before fitting: in a content width of
    // 50, a caption 60 wide is fitted into 46.
    const double textWidth =
        std::min<double>(AppText::naturalWidth(captionFont(), m_caption) + 4, content.width());
    return AppText::fitted(captionFont(), m_caption, textWidth - 4);
}

void Button::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).marginsRemoved(shadowMargins());
    if (!m_small)
        GradientBox::shadow(painter, outer, Theme::radius);
    GradientBox::fill(painter, outer, Theme::radius, getColors());
    // The inner box covers all but 2 pixels of the outer one, which leaves the rim.
    const QRectF inner = outer.adjusted(2, 2, -2, -2);
    GradientBox::fill(painter, inner, Theme::radius, getColorsBack());

    const QRectF content = inner.marginsRemoved(getContentPadding());
    const double textWidth =
        std::min<double>(AppText::naturalWidth(captionFont(), m_caption) + 4, content.width());
    // Icon, caption and spinner are placed as one row. Centred at 100, a 64 wide caption with an
    // icon makes a row of 88, so the icon starts at 56 and the caption at 80.
    double rowWidth = textWidth + (m_icon ? 24 : 0) + (m_loading ? 32 : 0);
    double x = content.left();
    const Qt::Alignment align = AppText::alignmentOf(m_textAlign);
    if (align & Qt::AlignHCenter)
        x = content.center().x() - rowWidth / 2;
    else if (align & Qt::AlignRight)
        x = content.right() - rowWidth;
    const QColor textColor = getTextColor();
    if (m_icon) {
        paintSymbol(painter, QRectF(x, content.center().y() - 8, 16, 16), m_icon->name,
                    m_icon->color ? Theme::color(*m_icon->color) : textColor);
        x += 24;
    }
    painter.setFont(captionFont());
    painter.setPen(textColor);
    painter.drawText(QRectF(x + 2, inner.top(), textWidth - 4, inner.height()), Qt::AlignCenter,
                     shownCaption());
    x += textWidth;
    if (m_loading) {
        painter.setPen(QPen(Qt::white, 2));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign turns
        // the three-quarter arc clockwise.
        painter.drawArc(QRectF(x + 8, content.center().y() - 8, 16, 16), -m_spinnerAngle * 16, 270 * 16);
    }
}

void Button::keyPressEvent(QKeyEvent *event) {
    if (m_enabled &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Taken even while a run goes on: passed up, Enter would reach the page's own default.
        activate(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Button::focusInEvent(QFocusEvent *event) {
    m_focused = true;
    update();
    // A button flagged as not visible passes Tab focus on in the direction it came from. Focus
    // given for another reason stays.
    if (!m_visibleFlag &&
        (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void Button::focusOutEvent(QFocusEvent *) {
    m_focused = false;
    update();
}

// A key starts the handler without the spinner, but a button that shows loading still lets no
// second run start (Enter pressed twice must not sign in twice).
void Button::activate(bool withSpinner) {
    if (m_running)
        return;
    // With loading shown, a click gives once and spinner, a key only once. Without it both are
    // false, and runs may overlap.
    runTap(this, m_onTap, m_showLoading, m_showLoading && withSpinner);
}

// The handler is a by-value parameter, so it lives as long as the run even if m_onTap is replaced
// meanwhile. The guarded pointer is tested after the await because the handler may delete the
// button, for example by closing its dialog.
QCoro::Task<> Button::runTap(QPointer<Button> self, TapHandler handler, bool once, bool withSpinner) {
    if (!handler)
        co_return;
    self->m_running = once;
    if (withSpinner) {
        self->m_loading = true;
        self->m_spinnerTimer->start();
        self->updateGeometry();
        self->update();
    }
    // Covers both the call and the await. An exception that escaped would skip the reset below and
    // leave the button refusing every later run.
    try {
        auto running = handler();
        co_await running;
    } catch (...) {
        // A handler that reports its own failures never gets here; any other failure is logged.
        UiTask::failed(nullptr, std::current_exception());
    }
    // Each run undoes only what it set itself, so one started without the lock cannot release
    // another's.
    if (self && once)
        self->m_running = false;
    if (self && withSpinner) {
        self->m_loading = false;
        self->m_spinnerTimer->stop();
        self->updateGeometry();
        self->update();
    }
}
