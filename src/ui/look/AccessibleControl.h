#pragma once

#include <QAccessible>
#include <QString>
#include <optional>

class QWidget;

// What a control we paint ourselves tells a screen reader: its role, its name (the label or the
// caption a person reads), whether it is ticked, and what pressing it does. Qt's own widgets
// describe themselves; ours mix this in and are described by the factory that install() adds.
class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    virtual QString accessibleText() const = 0;
    // What the control holds, when it is not its name (the chosen entry of a picker).
    virtual QString accessibleValue() const { return QString(); }
    // A check box or switch: whether it is ticked; nothing for the others.
    virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }
    // The press (or toggle) action, as a click would run it.
    virtual void accessiblePress() {}

    // Makes Qt ask this for every widget that mixes it in; once per process.
    static void install();
    // The visible texts below a widget (a card's title and subtitle), joined for a name.
    static QString textsBelow(const QWidget *widget);
};
