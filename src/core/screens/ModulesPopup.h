#pragma once

#include "generator/FieldKey.h"
#include "generator/GenControl.h"

// The modules a user or database may use, edited in a pop-up of check boxes: the pop-up control
// "popupModules" holds the codes joined with "," ("" means every module).
class ModulesPopup {
public:
    // The pop-up's begin control, which holds the codes.
    static constexpr MarkKey popup{"popupModules"};

    static GenControls controls(const QString &modules);
    // On OK the ticked codes, in catalogue order, become the pop-up's value; codes without a box
    // in the pop-up are kept after them.
    static QCoro::Task<GenAnswer> validate(GenControls controls, ScreenContext context);
    static QString value(const GenControls &controls);
};
