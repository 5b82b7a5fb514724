#pragma once

#include "controls/ControlView.h"
#include "controls/FormState.h"
#include "form/LayoutEngine.h"
#include "generator/GenArguments.h"
#include "generator/GenCommand.h"

#include <QHash>
#include <QSizeF>
#include <QWidget>

// What the views of a laid-out control list share.
struct LayoutContext {
    ScreenContext screen;
    GenListFormPtr definition;
    FormKey formKey;
    GenFormArguments arguments;
    GenControls controls;
    GenControls extraControls; // handed to the controls instead of controls when not empty
    GenOnCommand onCommand;
    std::function<QCoro::Task<qint64>()> saveForm; // absent outside a form page
    bool isListContext = false;
    bool isCompact = false;
    double maxWidth = 1000;
};

// One placed control: its plan, the padded box that the width applies to, and the control's view.
struct PlacedControl {
    LayoutItem item;
    QWidget *padded = nullptr;
    QWidget *view = nullptr;
};

// What the user sees of a laid-out form that a rebuild should keep: the field that has the
// keyboard focus and the error state of every input view, by field name.
struct ColumnState {
    QString focusedField;
    QHash<QString, ControlView::ErrorState> errors;
};

// layoutControls: the views of a control list stacked vertically, rows wrapping, in the keyboard
// order of their focus-order numbers.
class ControlsColumn : public QWidget {
    Q_OBJECT
public:
    ControlsColumn(LayoutContext context, const QString &focusFieldName, QWidget *parent = nullptr);

    const QList<PlacedControl> &placed() const { return m_placedControls; }
    const LayoutPlan &plan() const { return m_layoutPlan; }
    // The view of the first control with that field name, or null.
    QWidget *viewFor(const QString &fieldName) const;
    QWidget *autofocusView() const;
    // Sizes every padded view for the available width (availableWidth of the layout engine).
    void applyWidths(double available);
    // Gives the initial focus to the control chosen by the plan.
    void focusInitial();

    ColumnState state() const;
    // Takes over the state of the column this one replaces.
    void restore(const ColumnState &state, bool withErrors);
    // This column is being replaced: its views stop reacting to focus changes.
    void retire();

    // The widget that takes the keyboard focus for a view; null when it takes none.
    static QWidget *focusTarget(QWidget *view);

private:
    ControlInputs inputsFor(const LayoutItem &item) const;
    void orderFocus();
    static QMargins paddingWithin(const PlacedControl &placed, int boxWidth);

    LayoutContext m_context;
    LayoutPlan m_layoutPlan;
    QList<PlacedControl> m_placedControls;
    QString m_focusFieldName;
};
