#include "controls/TextControl.h"

#include "look/AppText.h"
#include "look/BorderDecorator.h"

#include <QMouseEvent>
#include <QVBoxLayout>

TextControl::TextControl(ControlInputs given, QWidget *parent) : DisplayControl(std::move(given), parent) {
    const GenControl &c = control();
    m_text = new AppText(c.label, TextType::primary);
    m_text->setObjectName(c.fieldName.isEmpty() ? QStringLiteral("text") : c.fieldName);
    m_text->setExplicitStyle(c.textStyle.value_or(GenTextStyle{kColorBlack, 16, 400}));
    m_text->setMaxLines(c.maxLines.value_or(9999999));
    m_text->setTextAlign(c.textAlign);
    m_text->setCompact(inputs().isCompact);
    // Keeps the height-for-width that wrapping gave the label.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(m_text->sizePolicy().hasHeightForWidth());
    m_text->setSizePolicy(policy);
    if (c.validate)
        setCursor(Qt::PointingHandCursor);
    // Clicks reach the control, not the text.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const Stick &stick = inputs().stick;
    if (stick.inStick) {
        auto *padded = new QWidget;
        auto *box = new QVBoxLayout(padded);
        box->setContentsMargins(Theme::contentPaddingHorizontal, 13, Theme::contentPaddingHorizontal, 4);
        box->addWidget(m_text);
        auto *frame = new BorderDecorator(padded, stick);
        frame->setCursor(cursor());
        if (c.validate)
            frame->setTapHandler([this] { startTask(validate()); });
        outer->addWidget(frame);
    } else {
        outer->addWidget(m_text);
    }
}

void TextControl::mouseReleaseEvent(QMouseEvent *event) {
    // The release goes to the widget under the press: a text that does nothing with a click hands
    // it on to what holds it (a card, a menu tile).
    if (!control().validate) {
        event->ignore();
        return;
    }
    if (rect().contains(event->position().toPoint()))
        startTask(validate());
}

QCoro::Task<> TextControl::validate() {
    return validateAndShow(this, {.usePlugins = false});
}
