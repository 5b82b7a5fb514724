#pragma once

#include "generator/BrandColors.h"
#include "generator/GenEnums.h"
#include "generator/GenStyle.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSizeF>

// The look shared by every generated screen: one theme, created once and never changed.
class Theme {
public:
    static constexpr GenColor labelColor = BrandColors::grey;
    static constexpr GenColor errorColor = 0xFFD32F2F;
    static constexpr GenColor focusFillColor = BrandColors::focusBlue;
    static constexpr GenColor inputFillColor = 0xFFFFFFFF;
    static constexpr GenColor frameColor = BrandColors::lineGrey;
    static constexpr GenColor primaryStart = BrandColors::lightBlue;
    static constexpr GenColor primaryEnd = BrandColors::darkBlue;
    static constexpr GenColor hoverStart = BrandColors::hoverBlue;
    static constexpr GenColor hoverEnd = BrandColors::navy;
    static constexpr GenColor pressedColor = BrandColors::navy;
    static constexpr GenColor darkBlue = BrandColors::darkBlue;
    static constexpr GenColor disabledText = 0xFF616161; // AppColors.disabledText
    static constexpr GenColor pageBackground = 0xF3E6E6E6;
    static constexpr GenColor toastBackground = BrandColors::signalBlue;

    static constexpr int contentPaddingHorizontal = 13;
    static constexpr int contentPaddingVertical = 10;
    static constexpr int labelPadding = 13;
    static constexpr double radius = 11;

    static QColor color(GenColor argb) { return QColor::fromRgba(argb); }
    // Whether white text would be hard to read on the gradient (its mean lightness is high).
    static bool isLight(const std::pair<GenColor, GenColor> &gradient);
    // The family the fixed-width texts name (the synchronization journal).
    static inline const QString fixedFamily = QStringLiteral("Consolas");
    // A font of the given point size and CSS-like weight (100..900).
    static QFont font(double pointSize, int weight, const QString &family = QString());
    // Black 16 points, the style of inputs without a text style of their own.
    static QFont inputFont();
    // The definition's style over the defaults: colour and font.
    static QFont fontOf(const std::optional<GenTextStyle> &style, double defaultSize, int defaultWeight);
    static QColor colorOf(const std::optional<GenTextStyle> &style, GenColor defaultColor);
};

// base_padding: what the controls derive their paddings from.
int getBaseTopPadding();
int getBaseBottomPadding();

// A screen whose shorter logical side is below 600 gets the phone layout.
bool isPhone(const QSizeF &screen);

// The page padding that centres content of at most maxWidth on a wide screen.
struct AppPadding {
    double maxWidth = 1000;
    bool noPadding = false;
    bool phonePadding = false;
    bool phoneRightPadding = false;

    QMargins getPadding(const QSizeF &screen) const;
    // The same for a width that is not the screen's (a scroll viewport), with the phone test given.
    QMargins getPadding(double width, bool phone) const;
};
