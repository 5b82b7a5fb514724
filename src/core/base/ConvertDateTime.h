#pragma once

#include "DateTime.h"

class ConvertDateTime {
public:
    // How long ago `time` was: "12 seconds ago", "1 minute ago", "2 hours and 0 minute ago"; a
    // moment a day or more ago is shown as its date and time instead.
    static QString elapsedTime(const DateTime &time);
};
