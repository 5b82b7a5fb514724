#pragma once

#include "GenControl.h"

// Fixed dropdown choices, key to displayed text, in the order they are offered.
class Maps {
public:
    static const GenDropdownItems &dbTypes();
    static const GenDropdownItems &billFrequencies();
    // Seconds between automatic synchronizations.
    static const GenDropdownItems &frequencies();
};
