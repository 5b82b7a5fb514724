/*
 * Builds the plain text and separator widgets straight from the control's settings, without a
 * control view, so neither joins the form or validates.
 */
#include "controls/DisplayViews.h"

#include "look/AppText.h"
#include "look/SharedViews.h"

QWidget *textControlView(const ControlInputs &inputs) {
    const GenControl &control = *inputs.control;
    auto *text = new AppText(control.label, TextType::primary);
    text->setObjectName(control.fieldName.isEmpty() ? QStringLiteral("text") : control.fieldName);
    // The fallback replaces the style as a whole; a style that is present is passed on as it is.
    text->setExplicitStyle(control.textStyle.value_or(GenTextStyle{kColorBlack, 16, 400}));
    text->setMaxLines(1000);
    text->setTextAlign(control.textAlign);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return text;
}

QWidget *separatorView(const ControlInputs &inputs) {
    const GenControl &control = *inputs.control;
    // Without a label there is no title to show, so a bare separator is enough.
    if (control.label.isEmpty())
        return new Separator;
    auto *text = new AppText(control.label, TextType::subTitle);
    text->setObjectName(QStringLiteral("separator"));
    return text;
}
