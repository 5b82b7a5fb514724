/*
 * Holds two button colour sets, each built on first use and then handed out by reference as the
 * same constant object.
 */
#include "GenStyle.h"

const ButtonStyles &ButtonStyles::mainStyles() {
    static const ButtonStyles styles{
        {0xFF00AEFF, 0xFF00579B}, {0xFF146EA1, 0xFF262F63}, {0xFF262F63, 0xFF262F63}, kColorWhite};
    return styles;
}

const ButtonStyles &ButtonStyles::otherStyles() {
    static const ButtonStyles styles{
        {0xFFDCDCDC, 0xFFC8C8C8}, {0xFFC8C8C8, 0xFFB4B4B4}, {0xFFC8C8C8, 0xFFB4B4B4}, kColorBlack};
    return styles;
}
