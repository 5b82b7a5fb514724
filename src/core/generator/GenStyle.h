#pragma once

#include <QMetaType>
#include <QString>
#include <optional>
#include <utility>

// Colours as 0xAARRGGBB, so that the control model needs no GUI module.
using GenColor = quint32;

inline constexpr GenColor kColorRed = 0xFFFF0000;
inline constexpr GenColor kColorBlack = 0xFF000000;
inline constexpr GenColor kColorWhite = 0xFFFFFFFF;

// Style of a label or text; every absent entry falls back to the view's default.
struct GenTextStyle {
    std::optional<GenColor> color{};
    std::optional<double> fontSize{};
    std::optional<int> fontWeight{}; // 100..900, 400 normal, 700 bold
    std::optional<QString> fontFamily{};

    friend bool operator==(const GenTextStyle &, const GenTextStyle &) = default;
};

// Named text styles of the theme that screen definitions use.
struct ThemeConstants {
    // Black 11 points bold in a fixed-width font: the texts of the synchronization journal.
    static GenTextStyle textStyleFixedFontSmallBold() {
        return {kColorBlack, 11, 700, QStringLiteral("Consolas")};
    }
};

// An icon of the theme's icon set, by name.
struct GenIcon {
    QString name{};
    std::optional<GenColor> color{};
    std::optional<double> size{};

    friend bool operator==(const GenIcon &, const GenIcon &) = default;
};

// Colour set of a button. Two instances exist: main (blue) and other (grey).
struct ButtonStyles {
    std::pair<GenColor, GenColor> colors;
    std::pair<GenColor, GenColor> hoverColors;
    std::pair<GenColor, GenColor> pressedColors;
    GenColor textColor = kColorBlack;
    double fontSize = 16;
    int fontWeight = 300;
    int paddingHorizontal = 24;
    int paddingVertical = 8;

    static const ButtonStyles &mainStyles();
    static const ButtonStyles &otherStyles();

    friend bool operator==(const ButtonStyles &, const ButtonStyles &) = default;
};

Q_DECLARE_METATYPE(GenIcon)
