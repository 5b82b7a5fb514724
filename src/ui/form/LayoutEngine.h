#pragma once

#include "generator/GenControl.h"
#include "generator/GenLayoutRecords.h"

#include <QList>
#include <QMargins>
#include <QSizeF>
#include <optional>

// The place of one control in a laid-out form: its stick, focus order, padding and width rule.
struct LayoutItem {
    GenControlPtr control;
    Stick stick = Stick::none();
    int focusOrder = 1;
    bool autofocus = false;
    QMargins padding;
    GenControls popupControls; // the inner controls of a pop-up form
};

// One entry of the form's column: a control alone, or a wrapping row of controls.
struct LayoutLine {
    bool isRow = false;
    QList<qsizetype> items; // indexes into LayoutPlan::items
};

struct LayoutPlan {
    QList<LayoutItem> items;
    QList<LayoutLine> lines;
};

// The widget-free half of layoutControls: rows, sticks, borders, focus and paddings, in one pass.
LayoutPlan planLayout(const GenControls &controls, const QString &focusFieldName, bool isCompact);

RowType createRow(const GenControl &control, const std::optional<GenControlType> &previousRowKind);

// The kinds that may take the initial focus, and those that get a focus-order number.
bool isFocusableType(GenControlType type);
bool isFocusOrderType(GenControlType type);

// The width given to controls: the screen minus the page's horizontal padding for maxWidth.
double availableWidth(const QSizeF &screen, double maxWidth);
// The same for a width that is not the screen's (a scroll viewport), with the phone test given.
double availableWidth(double width, bool phone, double maxWidth);

// addToRow's sizing. width is absent for a natural-width (small) control.
struct ControlWidth {
    std::optional<double> width;
    double minimumWidth = 0;
};
ControlWidth controlWidth(const GenControl &control, double available);
// The width the padded view takes; naturalWidth is the view's own preferred width.
double addToRowWidth(GenControlType type, const ControlWidth &width, double naturalWidth);
