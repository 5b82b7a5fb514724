#pragma once

#include "GenControl.h"

class UiTools {
public:
    // What a definition answers instead of its controls when it cannot build them.
    static GenControls genFormError(const QString &text);
};
