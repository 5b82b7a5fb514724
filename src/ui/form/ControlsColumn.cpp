/*
 * Turns a control list into stacked, focusable views. The constructor gets a plan from the layout
 * engine, makes one view per plan item, wraps it in a padded box and hangs the boxes in the
 * column, singly or in wrapping rows. The boxes have no fixed width until the owner calls
 * applyWidths, which can run again for each new width. When a column is replaced, state reads the
 * focus and the input errors from the old one and restore puts them into the new one.
 */
#include "form/ControlsColumn.h"

#include "form/ControlViews.h"
#include "look/FlowLayout.h"

#include <QApplication>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

ControlInputs ControlsColumn::inputsFor(const LayoutItem &item) const {
    ControlInputs inputs;
    inputs.control = item.control;
    // The extra controls replace the list that the views are handed, while laidOutControls stays
    // the list this column really shows.
    inputs.controls = m_context.extraControls.isEmpty() ? m_context.controls : m_context.extraControls;
    inputs.laidOutControls = m_context.controls;
    inputs.popupControls = item.popupControls;
    inputs.formKey = m_context.formKey;
    inputs.screen = m_context.screen;
    inputs.definition = m_context.definition;
    inputs.arguments = m_context.arguments;
    inputs.onCommand = m_context.onCommand;
    inputs.saveForm = m_context.saveForm;
    inputs.stick = item.stick;
    inputs.focusOrder = item.focusOrder;
    inputs.autofocus = item.autofocus;
    inputs.isCompact = m_context.isCompact;
    inputs.isListContext = m_context.isListContext;
    inputs.maxWidth = m_context.maxWidth;
    inputs.focusFieldName = m_focusFieldName;
    return inputs;
}

namespace {
// A view of no height (the empty box of a hidden control, a timer) takes no room at all: no
// padding either, so that a form with controls shown on demand has no gaps.
bool takesRoom(const QWidget *view) {
    // A maximum height of 0 is the sign, so a view that wants no gap has to set it before its box
    // gets margins.
    return view->maximumHeight() > 0;
}
} // namespace

ControlsColumn::ControlsColumn(LayoutContext layoutContext, const QString &focusFieldName, QWidget *parent)
    : QWidget(parent), m_context(std::move(layoutContext)), m_focusFieldName(focusFieldName) {
    // The plan reads m_context because the layoutContext parameter has already been moved from.
    m_layoutPlan = planLayout(m_context.controls, focusFieldName, m_context.isCompact);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One entry is added per plan item, in plan order, because the lines below refer to the
    // controls by their index in that list.
    for (const LayoutItem &item : m_layoutPlan.items) {
        PlacedControl placed;
        placed.item = item;
        placed.view = controlToFormWidget(inputsFor(item));
        placed.padded = new QWidget;
        placed.padded->setObjectName(QStringLiteral("padded_") + item.control->fieldName);
        auto *box = new QVBoxLayout(placed.padded);
        box->setContentsMargins(takesRoom(placed.view) ? item.padding : QMargins());
        box->setSpacing(0);
        box->addWidget(placed.view);
        m_placedControls << placed;
    }
    for (const LayoutLine &line : m_layoutPlan.lines) {
        if (!line.isRow) {
            // A line that is no row shows its first item only. The left alignment keeps the box at
            // its own width instead of stretching it over the column.
            column->addWidget(m_placedControls.at(line.items.first()).padded, 0, Qt::AlignLeft);
            continue;
        }
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("row"));
        auto *flow = new FlowLayout(row);
        for (qsizetype index : line.items)
            flow->addWidget(m_placedControls.at(index).padded);
        column->addWidget(row);
    }
    orderFocus();
}

QWidget *ControlsColumn::viewFor(const QString &fieldName) const {
    for (const PlacedControl &placed : m_placedControls) {
        if (placed.item.control->fieldName == fieldName)
            return placed.view;
    }
    return nullptr;
}

QWidget *ControlsColumn::autofocusView() const {
    for (const PlacedControl &placed : m_placedControls) {
        if (placed.item.autofocus)
            return placed.view;
    }
    return nullptr;
}

void ControlsColumn::focusInitial() {
    // Without an autofocus control the view is null, which focusTarget accepts, and the focus
    // stays where it is.
    if (QWidget *target = focusTarget(autofocusView()))
        target->setFocus(Qt::OtherFocusReason);
}

QWidget *ControlsColumn::focusTarget(QWidget *view) {
    // A ControlView names its own target, and its answer stands even when it is null. Other
    // widgets qualify through their focus policy.
    if (auto *control = qobject_cast<ControlView *>(view))
        return control->focusTarget();
    if (view && view->focusPolicy() != Qt::NoFocus)
        return view;
    return nullptr;
}

ColumnState ControlsColumn::state() const {
    ColumnState state;
    const QWidget *focused = QApplication::focusWidget();
    for (const PlacedControl &placed : m_placedControls) {
        const QString &name = placed.item.control->fieldName;
        // isAncestorOf does not count the widget itself, so a view that holds the focus directly
        // needs the comparison. Once a name is found, later views no longer change it.
        if (focused && placed.view && (placed.view == focused || placed.view->isAncestorOf(focused)) &&
            state.focusedField.isEmpty())
            state.focusedField = name;
        // Views without a field name are left out, as restore could not find them again. With a
        // duplicate name the last view's errors are kept.
        if (auto *control = qobject_cast<ControlView *>(placed.view); control && !name.isEmpty())
            state.errors.insert(name, control->errorState());
    }
    return state;
}

void ControlsColumn::restore(const ColumnState &state, bool withErrors) {
    if (withErrors) {
        for (const PlacedControl &placed : m_placedControls) {
            auto *control = qobject_cast<ControlView *>(placed.view);
            // A view that is no ControlView gets the end iterator, so the one test below covers
            // both that case and a field without a saved state, and control is not null when it is
            // used.
            const auto saved =
                control ? state.errors.constFind(control->formFieldName()) : state.errors.cend();
            if (saved != state.errors.cend())
                control->restoreErrorState(*saved);
        }
    }
    // The focus returns even when withErrors is false. A field that the new column lacks gives a
    // null view, and then nothing is focused.
    if (!state.focusedField.isEmpty()) {
        if (QWidget *target = focusTarget(viewFor(state.focusedField)))
            target->setFocus(Qt::OtherFocusReason);
    }
}

void ControlsColumn::retire() {
    for (const PlacedControl &placed : m_placedControls) {
        if (auto *control = qobject_cast<ControlView *>(placed.view))
            control->retire();
    }
}

void ControlsColumn::orderFocus() {
    QList<const PlacedControl *> ordered;
    // The pointers lead into m_placedControls, which must not grow or shrink while they are in
    // use.
    for (const PlacedControl &placed : m_placedControls)
        ordered << &placed;
    // The sort must be stable so that equal numbers keep their layout order: orders 2, 1, 1 give
    // the second, the third and then the first control.
    std::stable_sort(ordered.begin(), ordered.end(), [](const PlacedControl *a, const PlacedControl *b) {
        return a->item.focusOrder < b->item.focusOrder;
    });
    QWidget *previous = nullptr;
    for (const PlacedControl *placed : ordered) {
        QWidget *target = focusTarget(placed->view);
        if (!target)
            continue;
        // Qt sets the tab order pair by pair. A view without a target is skipped and previous
        // stays, so the chain links its two neighbours.
        if (previous)
            setTabOrder(previous, target);
        previous = target;
    }
}

// The side padding gives way before the control does: a narrow place (the 22-pixel column of a
// card's synchronization icon) still shows its control whole, centred in what is left.
QMargins ControlsColumn::paddingWithin(const PlacedControl &placed, int boxWidth) {
    if (!takesRoom(placed.view))
        return {};
    QMargins padding = placed.item.padding;
    const int room = boxWidth - placed.view->minimumSizeHint().width();
    if (room >= padding.left() + padding.right())
        return padding;
    // With a box of 22, a view of at least 15 and paddings of 10 and 10, room is 7 and the sides
    // become 3 and 4. When the view is wider than the box, room is negative and both sides become
    // 0.
    const int left = std::max(0, room / 2);
    padding.setLeft(left);
    padding.setRight(std::max(0, room - left));
    return padding;
}

void ControlsColumn::applyWidths(double available) {
    for (const PlacedControl &placed : m_placedControls) {
        const ControlWidth width = controlWidth(*placed.item.control, available);
        // An earlier call left the box at a fixed width, so both limits are lifted before it is
        // measured and fixed anew.
        placed.padded->setMinimumWidth(0);
        placed.padded->setMaximumWidth(QWIDGETSIZE_MAX);
        const double natural = placed.padded->sizeHint().width();
        // The result is capped at the available width: a proposal of 340 with 300 available gives
        // 300.
        const double chosen = std::min(addToRowWidth(placed.item.control->type, width, natural), available);
        // Rounding down keeps the box within the space: 120.7 becomes 120.
        const int boxWidth = static_cast<int>(std::floor(chosen));
        placed.padded->setFixedWidth(boxWidth);
        placed.padded->layout()->setContentsMargins(paddingWithin(placed, boxWidth));
    }
}
