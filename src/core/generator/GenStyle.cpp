/*
 * Builds each of the two button colour sets once, on first use, and hands out a reference to that
 * one instance.
 */
#include "GenStyle.h"

#include "generator/BrandColors.h"

const ButtonStyles &ButtonStyles::mainStyles() {
    static const ButtonStyles styles{{BrandColors::lightBlue, BrandColors::darkBlue},
                                     {BrandColors::hoverBlue, BrandColors::navy},
                                     {BrandColors::navy, BrandColors::navy},
                                     kColorWhite};
    return styles;
}

const ButtonStyles &ButtonStyles::otherStyles() {
    // Font size, weight and paddings are not listed, so they keep the defaults of ButtonStyles.
    static const ButtonStyles styles{
        {BrandColors::lineGrey, 0xFFC8C8C8}, {0xFFC8C8C8, 0xFFB4B4B4}, {0xFFC8C8C8, 0xFFB4B4B4}, kColorBlack};
    return styles;
}
