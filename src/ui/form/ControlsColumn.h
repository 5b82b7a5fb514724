#pragma once

#include "form/FormState.h"
#include "form/LayoutEngine.h"
#include "forms/GenArguments.h"
#include "forms/GenCommand.h"

#include <QSizeF>
#include <QWidget>

// What the views of a laid-out control list share.
struct LayoutContext {
    ScreenContext screen;
    FormKey formKey;
    GenFormArguments arguments;
    GenControls controls;
    GenControls extraControls; // handed to the controls instead of controls when not empty
    GenOnCommand onCommand;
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
    // Sizes every padded view for a screen (the page's width and height in logical pixels).
    void applyWidths(const QSizeF &screen);
    // Gives the initial focus to the control chosen by the plan.
    void focusInitial();

private:
    void orderFocus();

    LayoutContext m_context;
    LayoutPlan m_layoutPlan;
    QList<PlacedControl> m_placedControls;
};

// The dispatch of one control to its view; kinds without a view yet show an empty box.
QWidget *controlToFormWidget(const LayoutItem &item, const LayoutContext &context);
