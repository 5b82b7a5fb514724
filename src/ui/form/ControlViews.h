#pragma once

#include "controls/ControlInputs.h"

#include <QHash>

class QWidget;

// Makes the view of one control from what the layout engine hands it.
using ControlViewFactory = QWidget *(*)(const ControlInputs &inputs);

// controlToFormWidget: the dispatch of a control to its view through one table of factories by
// control kind. A control that is neither visible nor always shown, and a kind without a view,
// becomes an empty box (which still takes its padding and width).
QWidget *controlToFormWidget(const ControlInputs &inputs);

class ControlViews {
public:
    static const QHash<GenControlType, ControlViewFactory> &table();
    static QWidget *emptyBox();
};
