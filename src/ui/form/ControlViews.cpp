/*
 * Turns a control record into the widget that shows it. controlToFormWidget first deals with
 * hidden controls, then looks up the control's type in a table of factory functions and calls the
 * one it finds. Most entries simply construct a view class, while buttons, check boxes and
 * dropdowns need some preparation or a choice between views. Where there is nothing to show, the
 * result is an empty box rather than null, so callers can place it without a check.
 */
#include "form/ControlViews.h"

#include "controls/BoolControl.h"
#include "controls/Button.h"
#include "controls/DateTimePicker.h"
#include "controls/DisplayViews.h"
#include "controls/DropDownButtons.h"
#include "controls/ItemsDropDown.h"
#include "controls/LinkedRecordDropDown.h"
#include "controls/TextFieldControl.h"
#include "form/EmbeddedList.h"
#include "form/FormActions.h"
#include "form/PopUpFormControl.h"
#include "form/SearchList.h"
#include "generator/UiTask.h"

namespace {
// Copies the record's settings into a new button once, at build time. The control pointer must not
// be null.
QWidget *formButton(const ControlInputs &inputs) {
    const GenControlPtr control = inputs.control;
    // A button without a field name is known by its label.
    const QString name = control->fieldName.isEmpty() ? control->label : control->fieldName;
    auto *button = new Button(Button::Type::other, name, control->label);
    button->setButtonEnabled(!control->isReadOnly);
    button->setSmall(control->isSmall);
    // A record value that is not a button value, such as an unset one, starts the button with a
    // default ButtonValue.
    button->setValue(control->value.canConvert<ButtonValue>() ? control->value.value<ButtonValue>()
                                                              : ButtonValue());
    button->setTextAlign(control->textAlign);
    button->setStyles(control->buttonStyle);
    button->setVisibleFlag(control->isVisible);
    button->setShowLoading(control->showLoadingForValidate);
    button->setIcon(control->icon);
    button->setFormState(inputs.formKey);
    // The handler copies what the action needs: the button may be rebuilt while the action runs.
    // The press handler gets the laid-out controls, not a controls view's extra ones.
    button->setTapHandler([inputs, control]() {
        return UiTask::guarded(inputs.screen, FormActions::onClickButton(
                                                  inputs.screen, inputs.definition, inputs.laidOutControls,
                                                  control, inputs.arguments, inputs.onCommand, inputs.formKey,
                                                  inputs.isListContext, inputs.arguments.objectId));
    });
    return button;
}

QWidget *checkBox(const ControlInputs &inputs) {
    // The check box is a plain row: it has no frame to take a place in a stick.
    ControlInputs unframed = inputs;
    // Changed on a copy, because the inputs arrive as a const reference shared with the caller.
    unframed.stick = Stick::none();
    return new CheckBoxControl(std::move(unframed));
}

// Gives each view class a plain function of the same signature, so that its address can go into
// the table. The widget is created without a parent; the caller has to give it one or delete it.
template <class View> QWidget *make(const ControlInputs &inputs) {
    return new View(inputs);
}

// Fixed items as a list or a row of buttons; else the records of a definition; else nothing.
QWidget *dropdown(const ControlInputs &inputs) {
    const GenControl &control = *inputs.control;
    if (control.dropdownItems && !control.dropdownItems->isEmpty()) {
        // The row of buttons is for fixed items only; showButtons has no effect on a dropdown
        // filled from linked records.
        if (control.showButtons)
            return new DropDownButtons(inputs);
        return new ItemsDropDown(inputs);
    }
    if (!control.childTableName.isEmpty())
        return new LinkedRecordDropDown(inputs);
    // Neither fixed items nor a child table: there is nothing to choose from.
    return ControlViews::emptyBox();
}
} // namespace

// Built on the first call and shared afterwards. A new control type needs an entry here, or
// controlToFormWidget shows an empty box for it.
const QHash<GenControlType, ControlViewFactory> &ControlViews::table() {
    using T = GenControlType;
    static const QHash<GenControlType, ControlViewFactory> factories{
        {T::text, &textControlView},
        {T::separator, &separatorView},
        {T::textField, &make<TextFieldControl>},
        {T::switchBox, &make<SwitchBoxControl>},
        {T::checkBox, &checkBox},
        {T::button, &formButton},
        {T::dateTimePicker, &make<DateTimePicker>},
        {T::popupForm, &make<PopUpFormControl>},
        {T::icon, &iconView},
        {T::image, &imageView},
        {T::assetImage, &assetImageView},
        {T::circleAvatar, &circleAvatarView},
        {T::progressBar, &progressBarView},
        {T::pdfViewer, &pdfView},
        {T::timer, &timerView},
        {T::orvaneSheetViewer, &sheetViewerView},
        {T::dropdown, &dropdown},
        {T::genList, &make<EmbeddedList>},
        {T::searchList, &make<SearchList>},
    };
    return factories;
}

// Zero height keeps the box from taking vertical room while the control still has a widget in its
// place.
QWidget *ControlViews::emptyBox() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emptyBox"));
    box->setFixedHeight(0);
    return box;
}

QWidget *controlToFormWidget(const ControlInputs &inputs) {
    const GenControl &control = *inputs.control;
    // A hidden control marked isAlwaysShown still gets its real view, which can then handle the
    // flag itself, as formButton does through setVisibleFlag.
    if (!control.isVisible && !control.isAlwaysShown)
        return ControlViews::emptyBox();
    // A type missing from the table yields nullptr instead of a call through an invalid pointer.
    const ControlViewFactory factory = ControlViews::table().value(control.type, nullptr);
    return factory ? factory(inputs) : ControlViews::emptyBox();
}
