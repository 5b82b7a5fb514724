/*
 * Builds a control list whose single entry is a red text.
 */
#include "UiTools.h"

#include "Field.h"

GenControls UiTools::genFormError(const QString &text) {
    GenTextStyle red;
    red.color = kColorRed;
    return {GenControl::text(text, {.textStyle = red})};
}
