#pragma once

#include "GenControl.h"

#include <optional>

// Strict lookups for definitions that rely on a control being present.
class UiGenTools {
public:
    // Raises GenFieldError when there is no control with that field name.
    static GenControlPtr getControl(const GenControls &list, const QString &fieldName);
    static QVariant getValue(const GenControls &list, const QString &fieldName);
    // The value read as a decimal number ("." as decimal point); none when it does not parse.
    static std::optional<double> getValueStringToDouble(const GenControls &list, const QString &fieldName);
};
