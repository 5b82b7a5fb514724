/*
 * Shows dropdown items as buttons and turns a tap into the control's new value. choose() stores
 * the code, reports the command, moves the selection and starts validation, which ends in one
 * update of the error state. The selection is kept in m_selection and in the control's value; the
 * required rule reads the latter, the form value the former.
 */
#include "controls/DropDownButtons.h"

#include "controls/ItemsDropDown.h"
#include "controls/TextRules.h"
#include "controls/TinyButton.h"
#include "look/BorderDecorator.h"
#include "look/FlowLayout.h"

DropDownButtons::DropDownButtons(ControlInputs given, QWidget *parent)
    : ControlView(std::move(given), parent) {
    GenControl &c = control();
    m_selection =
        c.initialValue.isValid() && !c.initialValue.isNull() ? c.initialValue.toString() : QString();
    auto *row = new QWidget;
    auto *flow = new FlowLayout(row);
    flow->setContentsMargins(2, 2, 2, 2);
    // Items without a name get no button and no code, so m_buttons and m_codes stay parallel and
    // can share an index.
    for (const auto &[code, name] : c.dropdownItems.value_or(GenDropdownItems{})) {
        if (name.isEmpty())
            continue;
        const QString caption = ItemsDropDown::getTextForDropdownItem(c.dropdownDisplayControl, code, name);
        auto *button = new TinyButton(code + caption, caption);
        button->setTextAlign(c.textAlign);
        button->setSelected(code == m_selection);
        const QString chosen = code;
        button->setTapHandler([this, chosen] {
            choose(chosen);
            return readyTask();
        });
        m_buttons << button;
        m_codes << code;
        flow->addWidget(button);
    }
    m_frame = addFrame(row);
    showState();
    registerField();
}

QWidget *DropDownButtons::focusTarget() const {
    return m_buttons.isEmpty() ? nullptr : m_buttons.first();
}

// Read-only controls and views being replaced ignore taps. The value is written before onCommand
// runs, so its receiver already finds the new code in the control.
void DropDownButtons::choose(const QString &code) {
    if (control().isReadOnly || isRetired())
        return;
    control().value = code;
    if (inputs().onCommand)
        inputs().onCommand(inputs().arguments.objectId, GenCommandKind::dropdown, inputs().control);
    m_selection = code;
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(m_codes[i] == code);
    startTask(setError());
}

std::pair<bool, QString> DropDownButtons::validateField(bool showError) {
    const bool missing = control().isNotEmpty && control().value.toString().isEmpty();
    const ErrorState state{missing, missing ? TextRules::requiredMessage() : QString()};
    if (showError)
        setErrorState(state);
    return {!missing, state.text};
}

QCoro::Task<> DropDownButtons::setError() {
    return runSetError(this);
}

QCoro::Task<> DropDownButtons::runSetError(QPointer<DropDownButtons> self) {
    if (!self)
        co_return;
    const std::pair<bool, QString> required = self->validateField(false);
    ErrorState state{!required.first, required.second};
    // A filled control without a callback is settled here, and the pipeline does not run.
    if (required.first && !self->control().validate) {
        self->setErrorState(state);
        co_return;
    }
    auto validating = runValidation(self.data(), {.before = BeforePlugin::decides});
    const std::optional<Validation> outcome = co_await validating;
    if (!self || !outcome)
        co_return;
    // Any answer overrides the required rule, even an empty one, which clears the error. Without
    // an answer the required result stands: a missing value keeps its error.
    if (outcome->answered)
        state = {!outcome->message.isEmpty(), outcome->message};
    self->setErrorState(state);
}

void DropDownButtons::showState() {
    m_frame->setLabelText(getLabel());
    m_frame->setHasError(hasError());
}
