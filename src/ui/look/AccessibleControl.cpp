/*
 * Connects self-painted controls to Qt's accessibility. install() registers a factory; when Qt
 * asks it about an object, describe() wraps a widget that mixes in AccessibleControl in a
 * ControlInterface, which forwards role, texts, state and actions to the control.
 */
#include "look/AccessibleControl.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {
// The interface Qt hands to assistive technology for one of our controls.
// QAccessibleWidget is also the action interface: the press action runs the control's own.
class ControlInterface : public QAccessibleWidget {
public:
    ControlInterface(QWidget *widget, AccessibleControl *control)
        : QAccessibleWidget(widget), m_control(control) {}

    QAccessible::Role role() const override { return m_control->accessibleRole(); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            // An empty name falls through to the one QAccessibleWidget finds.
            const QString name = m_control->accessibleText();
            if (!name.isEmpty())
                return name;
        }
        if (kind == QAccessible::Value)
            return m_control->accessibleValue();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const std::optional<bool> checked = m_control->accessibleChecked()) {
            state.checkable = true;
            state.checked = *checked;
        }
        return state;
    }

    QStringList actionNames() const override {
        // The test is whether a ticked state exists, not its value: an unticked box holds false
        // and still offers toggle.
        return {m_control->accessibleChecked() ? toggleAction() : pressAction()};
    }
    void doAction(const QString &name) override {
        if (name == pressAction() || name == toggleAction())
            m_control->accessiblePress();
    }

private:
    AccessibleControl *m_control;
};

QAccessibleInterface *describe(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    // A cross-cast: AccessibleControl is no QObject, so qobject_cast can't find it. Null leaves
    // the object to Qt's other factories.
    auto *control = dynamic_cast<AccessibleControl *>(object);
    return widget && control ? new ControlInterface(widget, control) : nullptr;
}
} // namespace

void AccessibleControl::install() {
    // The static's initializer runs once, so repeated calls don't register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&describe);
        return true;
    }();
    Q_UNUSED(installed);
}

QString AccessibleControl::textsBelow(const QWidget *widget) {
    QStringList texts;
    // isVisibleTo ignores whether the widget itself is on screen, so a name can be built before it
    // is shown.
    for (const QLabel *label : widget->findChildren<QLabel *>())
        if (!label->text().isEmpty() && label->isVisibleTo(widget))
            texts << label->text();
    return texts.join(QStringLiteral(", "));
}
