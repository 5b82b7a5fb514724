#pragma once

#include "generator/GenStyle.h"

// The product's colours, in one place for the screens' definitions (core) and the widgets' theme
// (ui/look/Theme).
namespace BrandColors {
inline constexpr GenColor lightBlue = 0xFF00AEFF; // the light end of the gradient, lines, progress
inline constexpr GenColor darkBlue = 0xFF00579B;  // the dark end of the gradient, arrows
inline constexpr GenColor hoverBlue = 0xFF146EA1;
inline constexpr GenColor navy = 0xFF262F63;       // pressed
inline constexpr GenColor signalBlue = 0xFF0079CC; // toasts, the sync and refresh icons
inline constexpr GenColor grey = 0xFF898989;       // labels, subtitles
inline constexpr GenColor lineGrey = 0xFFDCDCDC;   // frames, separators
inline constexpr GenColor focusBlue = 0xFFD5EFFF;  // a focused field, the selected menu entry
} // namespace BrandColors
