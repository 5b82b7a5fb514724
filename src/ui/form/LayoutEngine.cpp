/*
 * Turns a flat list of controls into a layout plan without touching a widget: items with padding,
 * stick borders and focus data, and lines that refer to those items by index. planLayout walks the
 * list once and carries its state forward, because stick and row markers are plain entries that
 * switch a mode and yield no item of their own. Inside a stick it asks stickInRow or stickOnLine
 * for the borders, and the paddings then depend on that answer. The width functions stand apart
 * from the plan: availableWidth gives the space, controlWidth a control's share of it, and
 * addToRowWidth the width finally taken.
 */
#include "form/LayoutEngine.h"

#include "look/Theme.h"

#include <cmath>

namespace {
bool isKind(const GenControl *control, GenControlType type) {
    return control && control->type == type;
}

constexpr double r = Stick::kRadius;

// The tests run from the most specific to the least: a control alone in its row has a marker on
// both sides and must be caught before the one-sided cases. lastRow decides only for controls with
// no marker or row beside them. In startRow, A, B, C, startRow, A gets the top left corner, C the
// top right, and B falls through to lastRow and gets just the outer top edge.
Stick stickInRow(const GenControl *previous, const GenControl *next,
                 const std::optional<GenControlType> &lastRow) {
    using T = GenControlType;
    using S = StickSide;
    Stick s;
    s.inStick = true;
    s.inRow = true;
    // Corners come in the order top left, top right, bottom left, bottom right, which differs from
    // the clockwise order of the sides.
    auto set = [&s](StickCorners corners, StickSides sides, bool top, bool bottomRow, bool start, bool end) {
        s.borderRadius = corners;
        s.border = sides;
        s.isTop = top;
        s.isTopRow = top;
        s.isBottomRow = bottomRow;
        s.isRowStart = start;
        s.isRowEnd = end;
    };
    const S in = S::internal;
    const S ex = S::external;
    // Sides in the order top, right, bottom, left.
    if (isKind(previous, T::startRow) && isKind(next, T::startRow))
        set({r, r, 0, 0}, {ex, ex, in, ex}, true, false, true, true);
    else if (isKind(previous, T::startRow))
        set({r, 0, 0, 0}, {ex, in, in, ex}, true, false, true, false);
    else if (isKind(next, T::startRow))
        set({0, r, 0, 0}, {ex, ex, in, in}, true, false, false, true);
    else if (isKind(previous, T::endRow) && isKind(next, T::endRow))
        set({0, 0, r, r}, {in, ex, ex, ex}, false, true, true, true);
    else if (isKind(previous, T::endRow))
        set({0, 0, r, 0}, {in, in, ex, ex}, false, true, true, false);
    else if (isKind(next, T::endRow))
        set({0, 0, 0, r}, {in, ex, ex, in}, false, true, false, true);
    else if (isKind(previous, T::row))
        set({}, {in, in, in, ex}, false, false, true, false);
    else if (isKind(next, T::row))
        set({}, {in, ex, in, in}, false, false, false, true);
    else if (lastRow == T::startRow)
        set({}, {ex, in, in, in}, true, false, false, false);
    else if (lastRow == T::endRow)
        set({}, {in, in, ex, in}, false, true, false, false);
    else
        set({}, {}, false, false, false, false);
    return s;
}

// A control outside a row spans the stick's whole width, so its left and right sides are external
// in each case and only the top and bottom depend on the neighbours.
Stick stickOnLine(const GenControl *previous, const GenControl *next) {
    using S = StickSide;
    Stick s;
    s.inStick = true;
    if (isKind(previous, GenControlType::stick)) {
        s.borderRadius = {r, r, 0, 0};
        s.border = {S::external, S::external, S::internal, S::external};
        s.isTop = true;
    } else if (isKind(next, GenControlType::stick)) {
        s.borderRadius = {0, 0, r, r};
        s.border = {S::internal, S::external, S::external, S::external};
        s.isBottom = true;
    } else {
        s.border = {S::internal, S::external, S::internal, S::external};
    }
    return s;
}
} // namespace

bool isFocusableType(GenControlType type) {
    using T = GenControlType;
    switch (type) {
    case T::textField:
    case T::dropdown:
    case T::dateTimePicker:
    case T::genCard:
    case T::switchBox:
    case T::checkBox:
    case T::image:
    case T::orvaneSheetViewer:
    case T::popupForm:
        return true;
    default:
        return false;
    }
}

// Not the same set as isFocusableType: a button gets a number here but can't take the initial
// focus by its type, while switches, check boxes and images can take that focus without advancing
// the number.
bool isFocusOrderType(GenControlType type) {
    using T = GenControlType;
    return type == T::textField || type == T::dropdown || type == T::dateTimePicker || type == T::button ||
           type == T::popupForm || type == T::genCard;
}

// A marker reports its own kind. Another control inherits the kind of the last marker, or reports
// its own type when no marker came before it.
RowType createRow(const GenControl &control, const std::optional<GenControlType> &previousRowKind) {
    if (isRowMarkerType(control.type))
        return {control.type, true};
    return {previousRowKind.value_or(control.type), false};
}

LayoutPlan planLayout(const GenControls &controls, const QString &focusFieldName, bool isCompact) {
    LayoutPlan plan;
    bool inStick = false;
    bool rowOpen = false;
    bool focusAssigned = false;
    int focusOrder = 1;
    // Holds the latest marker's kind even after its row has closed, so rowOpen, not this value,
    // tells whether a control is inside a row.
    std::optional<GenControlType> lastRowKind;
    LayoutLine openRow{true, {}};
    const qsizetype count = controls.size();

    for (qsizetype i = 0; i < count;) {
        const GenControlPtr &control = controls.at(i);
        if (!control) {
            ++i;
            continue;
        }
        // The same marker opens and closes a stick, so an unpaired one leaves all controls after
        // it inside the stick.
        if (control->type == GenControlType::stick) {
            inStick = !inStick;
            ++i;
            continue;
        }

        LayoutItem item;
        item.control = control;
        if (!focusAssigned &&
            ((!focusFieldName.isEmpty() && control->fieldName == focusFieldName) ||
             (!control->isReadOnly && control->isVisible && isFocusableType(control->type)))) {
            item.autofocus = true;
            focusAssigned = true;
        }

        qsizetype next = i + 1;
        if (control->type == GenControlType::popupForm) {
            // Gathers the inner controls up to the next visible popupForm, which serves as the
            // closing marker and gets no item. With the form at 2 and the closing marker at 5,
            // entries 3 and 4 become popupControls and the walk resumes at 6. Without a closing
            // marker the rest of the list is taken and the walk ends.
            qsizetype j = i + 1;
            while (j < count &&
                   !(controls.at(j)->type == GenControlType::popupForm && controls.at(j)->isVisible)) {
                item.popupControls << controls.at(j);
                ++j;
            }
            next = j + 1;
        }

        const RowType row = createRow(*control, lastRowKind);
        if (row.isRowMarker) {
            // Markers work in pairs: the first opens a row, the second stores it as a line. A row
            // closed by its marker is stored even when it is empty.
            if (rowOpen) {
                plan.lines << openRow;
                openRow = {true, {}};
            }
            rowOpen = !rowOpen;
            lastRowKind = control->type;
            i = next;
            continue;
        }

        if (inStick) {
            const GenControl *nextControl = next < count ? controls.at(next).get() : nullptr;
            if (rowOpen) {
                // The control before this one, or the last inner control of a pop-up form.
                const GenControl *previous = next - 2 >= 0 ? controls.at(next - 2).get() : nullptr;
                item.stick = stickInRow(previous, nextControl, lastRowKind);
            } else {
                const GenControl *previous = i > 0 ? controls.at(i - 1).get() : nullptr;
                item.stick = stickOnLine(previous, nextControl);
            }
        }

        // The number rises before it is assigned, so the first counted control gets 2, and
        // uncounted ones share the number before them: check box, text field, check box, dropdown
        // give 1, 2, 2, 3.
        if ((control->isVisible || control->isAlwaysShown) && isFocusOrderType(control->type))
            ++focusOrder;
        item.focusOrder = focusOrder;

        // Within a stick's row only the outer ends keep the 8 pixel margin, so that neighbouring
        // controls touch and their borders join.
        const bool stickRow = inStick && rowOpen;
        const int side = control->type == GenControlType::genCard ? 0 : 8;
        const int left = stickRow ? (item.stick.isRowStart ? 8 : 0) : side;
        const int right = stickRow ? (item.stick.isRowEnd ? 8 : 0) : side;
        // The gap above goes to controls outside a stick and to the stick's first line or top row.
        // Everything lower in a stick stays at 0, or the frame would be split.
        int top = 0;
        if (!inStick || (!rowOpen && item.stick.isTop))
            top = isCompact ? 2 : 10;
        else if (stickRow)
            top = item.stick.isTopRow ? 14 : 0;
        item.padding = QMargins(left, top, right, 0);

        plan.items << item;
        if (rowOpen)
            openRow.items << plan.items.size() - 1;
        else
            plan.lines << LayoutLine{false, {plan.items.size() - 1}};
        i = next;
    }
    // A row whose closing marker never came is still laid out, unless it is empty.
    if (rowOpen && !openRow.items.isEmpty())
        plan.lines << openRow;
    return plan;
}

double availableWidth(const QSizeF &screen, double maxWidth) {
    return availableWidth(screen.width(), isPhone(screen), maxWidth);
}

// A phone uses the full width and ignores maxWidth. Elsewhere a width of 1400 with a maxWidth of
// 1000 gives 1000.
double availableWidth(double width, bool phone, double maxWidth) {
    return phone ? width : std::min(width, maxWidth);
}

// The minimum grows with the field name, 16 per character, so a name of 6 characters gives 96. A
// small control leaves width empty, which makes addToRowWidth fall back on the minimum or natural
// width.
ControlWidth controlWidth(const GenControl &control, double available) {
    ControlWidth w;
    w.minimumWidth = 16.0 * control.fieldName.size();
    if (!control.isSmall)
        w.width = available * control.widthPercentage / 100.0;
    return w;
}

// A text field grows in whole units: with a unit of 200, a natural width of 450 becomes 600, and
// it never takes less than one unit.
double addToRowWidth(GenControlType type, const ControlWidth &width, double naturalWidth) {
    if (type == GenControlType::textField) {
        const double unit = width.width.value_or(width.minimumWidth);
        // A small field with an empty name has a unit of 0, which must not reach the division
        // below.
        if (unit <= 0)
            return naturalWidth;
        return std::max(1.0, std::ceil(naturalWidth / unit)) * unit;
    }
    if (type == GenControlType::dropdown)
        return width.width.value_or(width.minimumWidth);
    return width.width.value_or(naturalWidth);
}
