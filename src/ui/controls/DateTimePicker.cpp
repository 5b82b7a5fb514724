/*
 * Shows a date and time in a framed cell and changes it through dialogs, keeping the control's
 * value, the field's value and the error state in step. A click or key reaches open(), which runs
 * the dialogs in a coroutine; the field then emits changed, whose handler stores the value in the
 * control and starts validation. Focus changes and saving start the same validation. The
 * coroutines hold the view by QPointer, because it may be destroyed while they wait.
 */
#include "controls/DateTimePicker.h"

#include "base/TS.h"
#include "controls/DateTimePickerField.h"
#include "controls/PickerCell.h"
#include "controls/PluginRegister.h"
#include "controls/TextRules.h"
#include "look/BorderDecorator.h"
#include "look/Theme.h"

namespace {

// A null value, or one that does not convert to a valid date-time, counts as no value, so the cell
// starts empty.
std::optional<QDateTime> dateTimeOf(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QDateTime moment = value.toDateTime();
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}
} // namespace

// Upper-case MM is the month and lower-case mm the minutes: 5 March 2024, 14:07 reads "05/03/2024
// 14:07".
const QString DateTimePicker::kFormat = QStringLiteral("dd/MM/yyyy HH:mm");

DateTimePicker::DateTimePicker(ControlInputs given, QWidget *parent) : ControlView(std::move(given), parent) {
    const GenControl &c = control();
    m_cell =
        new PickerCell(Theme::fontOf(c.textStyle, 16, 400), Qt::AlignLeft, QMargins(13, 24, 0, 0), false);
    m_cell->setObjectName(QStringLiteral("editor"));
    m_cell->setTextColor(Theme::colorOf(c.textStyle, kColorBlack));
    m_cell->setEnabledForUser(!c.isReadOnly);
    m_cell->setEscapeOpens(true);
    m_cell->setAccessibleName(c.label);
    DateTimePickerField::Settings settings;
    settings.initialValue = dateTimeOf(c.value);
    settings.enabled = !c.isReadOnly;
    settings.format = kFormat;
    settings.cancelText = TS::l(QStringLiteral("Cancel"));
    m_field = new DateTimePickerField(settings, m_cell, this);
    // The field has already taken the new value when this runs, so validateField sees it. A
    // cleared value becomes an invalid QVariant in the control.
    connect(m_field, &DateTimePickerField::changed, this, [this](const std::optional<QDateTime> &value) {
        control().value = value ? QVariant(*value) : QVariant();
        startTask(setError());
    });
    connect(m_cell, &PickerCell::activated, this, &DateTimePicker::open);
    connect(m_cell, &PickerCell::focusChanged, this, [this](bool focused) {
        if (isRetired())
            return;
        // A hidden control still has a cell in the focus chain, so it hands the focus on and is
        // not validated by that passage.
        if (focused && !control().isVisible) {
            focusNextChild();
            return;
        }
        m_frame->setFillColor(Theme::color(focused ? Theme::focusFillColor : Theme::inputFillColor));
        // The dialogs take the focus from the cell: that is no visit of the field.
        if (!m_picking)
            startTask(setError());
    });

    m_frame = addFrame(m_cell);
    if (!c.isReadOnly)
        m_frame->setTapHandler([this] { open(); });
    // showState uses m_frame, so it has to follow addFrame.
    showState();
    registerField();
}

QWidget *DateTimePicker::focusTarget() const {
    return m_cell;
}

void DateTimePicker::showState() {
    m_frame->setLabelText(getLabel());
    m_frame->setHasError(hasError());
}

QVariant DateTimePicker::formFieldValue() const {
    const std::optional<QDateTime> &value = m_field->value();
    return value ? QVariant(*value) : QVariant();
}

// Judges the field's own value, not the control's. A passing check leaves an error already on
// display alone; clearing it is left to runSetError.
std::pair<bool, QString> DateTimePicker::validateField(bool showError) {
    const bool valid = !control().isNotEmpty || m_field->value().has_value();
    if (showError && !valid)
        setErrorState({true, TextRules::requiredMessage()});
    return {valid, valid ? QString() : TextRules::requiredMessage()};
}

void DateTimePicker::saveField() {
    startTask(setError());
}

// m_picking keeps a second click or key press from opening another pair of dialogs while the first
// is still running.
void DateTimePicker::open() {
    if (control().isReadOnly || m_picking)
        return;
    startTask(pick(this));
}

QCoro::Task<> DateTimePicker::pick(QPointer<DateTimePicker> self) {
    self->m_picking = true;
    auto picking = DateTimePickerField::onShowPicker(self->m_field);
    co_await picking;
    if (!self)
        co_return;
    // Focus returns to the cell while m_picking is still set, so the focus handler does not
    // validate again; the field's changed signal has already started that.
    self->m_cell->setFocus(Qt::OtherFocusReason);
    self->m_picking = false;
}

QCoro::Task<> DateTimePicker::setError() {
    return runSetError(this);
}

QCoro::Task<> DateTimePicker::runSetError(QPointer<DateTimePicker> self) {
    if (!self)
        co_return;
    const GenControl &c = self->control();
    bool invalid = true;
    // Passing false asks for the answer without drawing it, so the label changes once, at the end.
    // Without a form key invalid stays true, which rules out the short path below.
    if (self->inputs().formKey)
        invalid = !self->inputs().formKey->validateField(c.fieldName, false).first;
    const bool hasBefore =
        PluginRegister::isRegisteredValidate(self->inputs().arguments.tableName, c.fieldName, true);
    // With a valid value, no "before" plug-in and no callback, an "after" plug-in is all that may
    // still run; the error is cleared whatever it answers.
    if (!hasBefore && !invalid && !c.validate) {
        auto after = runValidation(self.data(), {});
        co_await after;
        if (self)
            self->setErrorState({});
        co_return;
    }
    auto validating = runValidation(self.data(), {});
    const std::optional<Validation> outcome = co_await validating;
    if (!self || !outcome)
        co_return;
    // Only a required control shows an error: what the validation answered, else the required
    // text while the value is missing (an empty answer does not make a missing value valid).
    const QString message =
        !outcome->message.isEmpty() ? outcome->message : (invalid ? TextRules::requiredMessage() : QString());
    const bool required = self->control().isNotEmpty;
    self->setErrorState({required && !message.isEmpty(), required ? message : QString()});
}
