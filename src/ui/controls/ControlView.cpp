/*
 * Gives form controls their shared base: the inputs, the registration with the form, the frame,
 * the error state and the validation sequence. A subclass builds its widgets, then registers, and
 * redraws itself in showState whenever the error state is set. runValidation only gathers answers;
 * turning them into an error state is left to the caller.
 */
#include "controls/ControlView.h"

#include "base/TS.h"
#include "controls/PluginRegister.h"
#include "look/BorderDecorator.h"

#include <QVBoxLayout>

ControlView::ControlView(ControlInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)) {
    // Reads m_inputs, as the parameter has been moved from. The control pointer must not be null.
    setObjectName(m_inputs.control->fieldName);
}

ControlView::~ControlView() {
    if (m_registered && m_inputs.formKey)
        m_inputs.formKey->unregisterField(this);
}

// Called by the subclass once its widgets exist, not by the base constructor, where the subclass's
// overrides are not yet in place. A repeated call does nothing.
void ControlView::registerField() {
    if (!m_inputs.formKey || m_registered)
        return;
    m_inputs.formKey->registerField(this);
    m_registered = true;
}

BorderDecorator *ControlView::addFrame(QWidget *content) {
    auto *frame = new BorderDecorator(content, m_inputs.stick, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // A hidden control shrinks to 1 by 0 instead of being left out, so it still exists as a field
    // of the form.
    if (!m_inputs.control->isVisible) {
        setFixedSize(1, 0);
        frame->setDecoratorVisible(false);
    }
    return frame;
}

QString ControlView::getLabel() const {
    const QString &label = m_inputs.control->label;
    // Joined as one text, so that French puts its no-break space before the colon.
    return m_error.hasError ? TS::l(QStringLiteral("%1: %2")).arg(label, m_error.text) : label;
}

void ControlView::setErrorState(ErrorState state) {
    m_error = std::move(state);
    showState();
}

void ControlView::restoreErrorState(const ErrorState &state) {
    setErrorState(state);
}

// Runs the "before" plug-in, the callback and the "after" plug-in in turn; nullopt means that the
// view is gone and the caller must not touch it.
QCoro::Task<std::optional<ControlView::Validation>> ControlView::runValidation(QPointer<ControlView> self,
                                                                               ValidationSteps steps) {
    if (!self)
        co_return std::nullopt;
    // Copies: the view may be rebuilt while a plug-in or the callback runs.
    const GenControlPtr control = self->m_inputs.control;
    const GenControls controls = self->m_inputs.controls;
    const ScreenContext screen = self->m_inputs.screen;
    const GenOnCommand onCommand = self->m_inputs.onCommand;
    const QString table = self->m_inputs.arguments.tableName;
    const QString field = control->fieldName;
    const qint64 objectId = self->m_inputs.arguments.objectId;
    Validation result;
    // Each later answer replaces the message, even with an empty one: "A" from the plug-in
    // followed by "" from the callback ends as "".
    auto take = [&](const GenAnswer &answer) {
        answer.deliver(onCommand, control, objectId);
        result.message = answer.message;
        result.answered = true;
    };

    const bool hasBefore = steps.usePlugins && PluginRegister::isRegisteredValidate(table, field, true);
    if (hasBefore) {
        auto before = PluginRegister::callValidate(table, field, true);
        const GenAnswer answer = co_await before;
        // Tested before take, so that an answer arriving after the view has gone is not delivered.
        if (!self)
            co_return std::nullopt;
        take(answer);
        // With decidesUnlessEmpty, a message ends the validation here, while an empty answer lets
        // the callback run.
        if (steps.before == BeforePlugin::decides ||
            (steps.before == BeforePlugin::decidesUnlessEmpty && !answer.isEmpty()))
            co_return result;
    }
    if (control->validate) {
        auto validating = control->validate(controls, screen);
        const GenAnswer answer = co_await validating;
        if (!self)
            co_return std::nullopt;
        take(answer);
        result.callbackAnswered = true;
    }
    // After a deciding "before" plug-in that let the callback run, the "after" one stays out.
    if (steps.usePlugins && (!hasBefore || steps.before == BeforePlugin::runsFirst) &&
        PluginRegister::isRegisteredValidate(table, field, false)) {
        auto after = PluginRegister::callValidate(table, field, false);
        const GenAnswer answer = co_await after;
        if (!self)
            co_return std::nullopt;
        take(answer);
    }
    co_return result;
}
