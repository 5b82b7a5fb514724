/*
 * Paints and operates a small two-layer button: an outer gradient box, an inner box two pixels
 * smaller on each side, and the caption on top. Focus, press, hover and selection are combined at
 * paint time into colours and a text role, so a state change only has to ask for a repaint. Clicks
 * reported by PressState, the keyboard and accessibility presses all end in tap, which calls the
 * handler. The button also keeps itself registered with at most one form state.
 */
#include "controls/TinyButton.h"

#include "controls/PressState.h"

#include "look/AppText.h"
#include "look/Theme.h"

#include <QKeyEvent>
#include <QPainter>

TinyButton::TinyButton(const QString &name, const QString &text, QWidget *parent)
    : QWidget(parent), m_buttonName(name), m_caption(text), m_press(new PressState(this)) {
    setObjectName(name);
    setFocusPolicy(Qt::TabFocus); // a click presses the button, it does not focus it
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(m_press, &PressState::tapped, this, [this] { tap(); });
}

// The form state must not keep a pointer to a dead field. If the form state went first, the
// QPointer is null and there is nothing to undo.
TinyButton::~TinyButton() {
    if (m_formState)
        m_formState->unregisterField(this);
}

// Leaves the old form state before joining the new one; null just takes the button out of its
// form.
void TinyButton::setFormState(FormState *state) {
    if (m_formState)
        m_formState->unregisterField(this);
    m_formState = state;
    if (m_formState)
        m_formState->registerField(this);
}

void TinyButton::setSelected(bool isSelected) {
    m_selected = isSelected;
    update();
}

// The order decides: focus wins over a press, and a press wins over hover and selection. A hovered
// button therefore turns to the primary colours while held down, unless it has focus.
ColorPair TinyButton::outerColors() const {
    if (m_focused)
        return {Theme::hoverStart, Theme::hoverEnd};
    if (m_press->isPressed())
        return {Theme::primaryStart, Theme::primaryEnd};
    if (m_press->isHovered() || m_selected)
        return {Theme::hoverStart, Theme::hoverEnd};
    return {Theme::primaryStart, Theme::primaryEnd};
}

ColorPair TinyButton::contentColors() const {
    if (m_focused || m_press->isHovered() || m_selected)
        return {Theme::hoverStart, Theme::hoverEnd};
    return {kColorWhite, kColorWhite};
}

// Uses the same condition as contentColors, so the text role changes together with the box behind
// it; keep the two in step.
TextType TinyButton::textType() const {
    return m_focused || m_press->isHovered() || m_selected ? TextType::hover : TextType::primary;
}

// A caption of one character or none gets wide side padding, so that a button showing a single
// digit is not a narrow sliver.
QMargins TinyButton::contentPadding() const {
    return m_caption.size() < 2 ? QMargins(14, 1, 14, 1) : QMargins(4, 1, 4, 1);
}

QSize TinyButton::sizeHint() const {
    const QFontMetrics metrics(AppText::roleStyle(TextType::primary).font);
    const QMargins p = contentPadding();
    // One 4 covers the 2-pixel rim on both sides, the other is slack. A one-character caption is
    // thus its text width plus 36, a longer one its text width plus 16. The primary font is
    // measured in every state, so the hint does not change on hover.
    return {metrics.horizontalAdvance(m_caption) + 4 + p.left() + p.right() + 4,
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
    painter.drawText(
        inner.marginsRemoved(contentPadding()),
        static_cast<int>(AppText::alignmentOf(m_textAlign) | Qt::AlignVCenter | Qt::TextWordWrap), m_caption);
}

void TinyButton::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap();
        return;
    }
    // Other keys go to the base class, which lets them travel on to the parent.
    QWidget::keyPressEvent(event);
}

void TinyButton::focusInEvent(QFocusEvent *) {
    m_focused = true;
    update();
}

void TinyButton::focusOutEvent(QFocusEvent *) {
    m_focused = false;
    update();
}

void TinyButton::tap() {
    if (m_onTap)
        m_onTap(); // the task runs on by itself; nothing waits for it here
}
