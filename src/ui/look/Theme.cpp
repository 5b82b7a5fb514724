/*
 * Turns generated style values into Qt fonts, colours and paddings. Optional style fields fall
 * back one by one to the caller's defaults, and font() is where the font requests of this class
 * meet, so family fallback and weight limits are decided there alone.
 */
#include "look/Theme.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

QFont Theme::font(double pointSize, int weight, const QString &family) {
    QFont f;
    // A missing family other than the fixed one leaves the application's default font in place.
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        f.setFamily(family);
    else if (family == fixedFamily)
        // Where the journal's family is missing, the platform's own fixed-width font: asking for
        // "monospace" by name lets some font set-ups answer a proportional one.
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(pointSize);
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    return f;
}

QFont Theme::inputFont() {
    return font(16, 400);
}

QFont Theme::fontOf(const std::optional<GenTextStyle> &style, double defaultSize, int defaultWeight) {
    const double size = style && style->fontSize ? *style->fontSize : defaultSize;
    const int weight = style && style->fontWeight ? *style->fontWeight : defaultWeight;
    return font(size, weight, style && style->fontFamily ? *style->fontFamily : QString());
}

QColor Theme::colorOf(const std::optional<GenTextStyle> &style, GenColor defaultColor) {
    return color(style && style->color ? *style->color : defaultColor);
}

bool Theme::isLight(const std::pair<GenColor, GenColor> &gradient) {
    // Lightnesses of 0.9 and 0.4 average 0.65, which counts as light.
    return (color(gradient.first).lightnessF() + color(gradient.second).lightnessF()) / 2 > 0.6;
}

int getBaseTopPadding() {
    return Theme::contentPaddingVertical + 2;
}

int getBaseBottomPadding() {
    return 12;
}

bool isPhone(const QSizeF &screen) {
    const double w = std::abs(screen.width());
    const double h = std::abs(screen.height());
    // Tested first because std::min(500, NaN) returns 500, which would pass for a phone.
    if (std::isnan(w) || std::isnan(h))
        return false;
    return std::min(w, h) < 600;
}

QMargins AppPadding::getPadding(const QSizeF &screen) const {
    return getPadding(screen.width(), isPhone(screen));
}

QMargins AppPadding::getPadding(double width, bool phone) const {
    if (noPadding)
        return {};
    if (phone) {
        if (!phonePadding)
            return {};
        return {0, 0, phoneRightPadding ? 10 : 0, 0};
    }
    // Width 1300 with a maximum of 1000 leaves 150 on each side; a width of 800 is used whole,
    // with side padding 0.
    const double content = std::min(width, maxWidth);
    const int side = static_cast<int>(std::floor((width - content) / 2));
    return {side, 10, side, 10};
}
