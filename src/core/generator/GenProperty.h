#pragma once

#include "GenStyle.h"

#include <array>
#include <optional>

// The page-facing copy of a definition's display properties.
struct GenProperty {
    bool hasSearch = true;
    bool canAdd = true;
    bool canDelete = true;
    bool canSave = true;
    double maxWidth = 1000;
    std::optional<std::array<GenColor, 2>> backgroundColors;
};
