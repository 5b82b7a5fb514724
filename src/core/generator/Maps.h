#pragma once

#include "GenControl.h"

// Fixed dropdown choices, key to displayed text (in the window's language), in the order they
// are offered.
class Maps {
public:
    static GenDropdownItems dbTypes();
    static GenDropdownItems billFrequencies();
    // Seconds between automatic synchronizations.
    static GenDropdownItems frequencies();
};
