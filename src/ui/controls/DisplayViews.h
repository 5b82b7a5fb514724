#pragma once

#include "controls/ControlInputs.h"

class QWidget;

// The display controls that only show their record: a text, and a separator (a gap, or a
// sub-title when it has a label).
QWidget *textControlView(const ControlInputs &inputs);
QWidget *separatorView(const ControlInputs &inputs);
