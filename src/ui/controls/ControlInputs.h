#pragma once

#include "controls/FormState.h"
#include "generator/GenArguments.h"
#include "generator/GenCommand.h"
#include "generator/GenLayoutRecords.h"
#include "generator/GenListForm.h"

#include <QCoro/QCoroTask>
#include <functional>

// Everything the layout engine hands to the view of one control. One record for every kind, so a
// new control takes what it needs from it and the dispatch stays one table.
struct ControlInputs {
    GenControlPtr control;
    // The list passed to the control's validate callback (the form's controls, or the extra
    // controls of a controls view).
    GenControls controls;
    // The list that was laid out; the press handler of a button works on it.
    GenControls laidOutControls;
    // The controls of a pop-up form's group.
    GenControls popupControls;
    FormKey formKey;
    ScreenContext screen;
    // The screen definition of the form (or list) the control is laid out in: what a button's
    // save, deletion or title asks.
    GenListFormPtr definition;
    GenFormArguments arguments;
    GenOnCommand onCommand;
    // The form's own save, awaited for the saved record's id (0 when nothing was saved): what a list
    // inside the form asks before it adds a record below the form's record.
    std::function<QCoro::Task<qint64>()> saveForm;
    Stick stick = Stick::none();
    int focusOrder = 0;
    bool autofocus = false;
    bool isCompact = false;
    bool isListContext = false;
    double maxWidth = 1000;
    QString focusFieldName;
};
