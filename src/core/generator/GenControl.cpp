/*
 * Builds the control records that screens are declared with, turns them into text and tells
 * whether a form is dirty. Each factory goes through make, directly or by way of a helper, and
 * then sets on the new record what GenControlArgs has no field for. The three values
 * (initialValue, previousValue, value) start out equal except in the save button, and hasChanges
 * compares just the first with the last. Records are handed out as shared pointers, so a write
 * through one holder is seen by the others.
 */
#include "GenControl.h"

#include "base/TS.h"

// The type tests match exactly, and whatever matches none of them falls through to QVariant's own
// conversion: 1000 gives "1000". ButtonValue and GenIcon need their branches because QVariant has
// no built-in text for custom types.
QString genValueText(const QVariant &value) {
    // Only a variant without a type counts as absent. One that holds an empty string is valid and
    // gives empty text, not "null".
    if (!value.isValid())
        return QStringLiteral("null");
    if (value.metaType() == QMetaType::fromType<ButtonValue>())
        return value.value<ButtonValue>().toString();
    if (value.metaType() == QMetaType::fromType<GenIcon>())
        return value.value<GenIcon>().name;
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return value.toDateTime().toString(Qt::ISODateWithMs);
    return value.toString();
}

// initialValue is copied three times rather than moved, since all three value fields need it.
// Fields that GenControlArgs does not carry, such as isVisible or widthPercentage, keep the
// defaults of their declarations.
GenControl::GenControl(GenControlType kind, GenControlArgs args)
    : type(kind), fieldName(std::move(args.fieldName)), label(std::move(args.label)),
      initialValue(args.initialValue), previousValue(args.initialValue), value(args.initialValue),
      textStyle(std::move(args.textStyle)), textAlign(args.textAlign),
      childTableName(std::move(args.childTableName)), validate(std::move(args.validate)),
      dropdownItems(std::move(args.dropdownItems)), isMultiline(args.isMultiline), maxLines(args.maxLines),
      isReadOnly(args.isReadOnly), isNotEmpty(args.isNotEmpty), isSmall(args.isSmall),
      maxLength(args.maxLength) {}

// A text field age labelled Age and holding 5 reads: 'age' textField Age 5. Without a value the
// last word is null.
QString GenControl::toString() const {
    return QLatin1Char('\'') + fieldName + QStringLiteral("' ") + enumName(type) + QLatin1Char(' ') + label +
           QLatin1Char(' ') + genValueText(value);
}

// Stops at the first difference. Null entries are skipped, and previousValue plays no part, so a
// value changed and then put back leaves the form clean.
bool GenControl::hasChanges(const GenControls &controls) {
    for (const auto &control : controls) {
        // The variants' types count too: going from an absent value to an empty string is a
        // change. Button is the one exempt kind, so writing another number into a timer's value
        // makes the form dirty.
        if (control && control->type != GenControlType::button && control->value != control->initialValue)
            return true;
    }
    return false;
}

// Gives a record a new starting point: with all three equal, hasChanges finds nothing until value
// is written again.
void GenControl::setAllValues(const QVariant &v) {
    initialValue = v;
    previousValue = v;
    value = v;
}

GenControlPtr GenControl::make(GenControlType kind, GenControlArgs args) {
    return std::make_shared<GenControl>(kind, std::move(args));
}

// The shown text lives in label. No value is set, so it stays absent and the control cannot make a
// form dirty unless something writes to it.
GenControlPtr GenControl::text(const QString &label, GenTextArgs args) {
    auto c = make(GenControlType::text);
    c->label = label;
    c->fieldName = args.fieldName;
    c->textAlign = args.textAlign;
    c->textStyle = args.textStyle;
    return c;
}

GenControlPtr GenControl::textField(const QString &fieldName, const QString &initialValue,
                                    const QString &label, GenTextFieldArgs args) {
    auto c = make(GenControlType::textField);
    c->fieldName = fieldName;
    c->label = label;
    // The string is wrapped even when empty, so a text field starts with a valid value, never an
    // absent one.
    c->setAllValues(initialValue);
    // isEmail, isInt and isNumeric are not part of GenControlArgs, which is why the fields are
    // assigned after make.
    c->isEmail = args.isEmail;
    c->isInt = args.isInt;
    c->isMultiline = args.isMultiline;
    c->isNotEmpty = args.isNotEmpty;
    c->isNumeric = args.isNumeric;
    c->isReadOnly = args.isReadOnly;
    c->maxLength = args.maxLength;
    c->maxLines = args.maxLines;
    return c;
}

GenControlPtr GenControl::dropdown(std::optional<GenDropdownItems> items, const QString &fieldName,
                                   const QVariant &initialValue, const QString &label, GenDropdownArgs args) {
    auto c = make(GenControlType::dropdown);
    // No list and an empty list remain distinct here: std::nullopt is stored as it is, not turned
    // into zero choices.
    c->dropdownItems = std::move(items);
    c->fieldName = fieldName;
    c->label = label;
    c->setAllValues(initialValue);
    c->dropdownDisplayControl = args.dropdownDisplayControl;
    c->dropdownDisplayList = args.dropdownDisplayList;
    c->isNotEmpty = args.isNotEmpty;
    c->validate = std::move(args.validate);
    return c;
}

namespace {
// Shared by the kinds that need no more than a name, a value and a label.
GenControlPtr labelled(GenControlType kind, const QString &fieldName, const QVariant &initialValue,
                       const QString &label) {
    // Designated initializers must follow the order in which GenControlArgs declares its fields,
    // here and in the calls of make below; another order does not compile.
    return GenControl::make(kind, {.fieldName = fieldName, .initialValue = initialValue, .label = label});
}
} // namespace

// The value is stored as given, without conversion to bool, so an absent one stays absent and
// differs from false in hasChanges.
GenControlPtr GenControl::checkBox(const QString &fieldName, const QVariant &initialValue,
                                   const QString &label) {
    return labelled(GenControlType::checkBox, fieldName, initialValue, label);
}

GenControlPtr GenControl::switchBox(const QString &fieldName, const QVariant &initialValue,
                                    const QString &label) {
    return labelled(GenControlType::switchBox, fieldName, initialValue, label);
}

GenControlPtr GenControl::dateTimePicker(const QString &fieldName, const QDateTime &initialValue,
                                         const QString &label) {
    // A QVariant around an invalid QDateTime would itself be valid, and genValueText would not
    // report it as "null"; hence the empty QVariant.
    return labelled(GenControlType::dateTimePicker, fieldName,
                    initialValue.isValid() ? QVariant(initialValue) : QVariant(), label);
}

GenControlPtr GenControl::separator(const QString &label, const QString &fieldName) {
    return make(GenControlType::separator, {.fieldName = fieldName, .label = label});
}

GenControlPtr GenControl::row() {
    return make(GenControlType::row);
}

GenControlPtr GenControl::stick() {
    return make(GenControlType::stick);
}

// Begin and end share the kind popupForm. What sets the opening one apart is its content: the
// field name, the two flags and the callback.
GenControlPtr GenControl::popupFormBegin(const QString &initialValue, const QString &label,
                                         GenValidate validate) {
    auto c = make(GenControlType::popupForm, {.fieldName = QStringLiteral("popupModules"),
                                              .initialValue = initialValue,
                                              .label = label,
                                              .validate = std::move(validate)});
    c->isAlwaysShown = true;
    c->hasDialogButtons = true;
    return c;
}

GenControlPtr GenControl::popupFormEnd() {
    // The bare record closes the popup: no field name, and both flags left false.
    return make(GenControlType::popupForm);
}

GenControlPtr GenControl::buttonSave() {
    auto c = make(GenControlType::button,
                  {.fieldName = QStringLiteral("btnSave"), .label = TS::l(QStringLiteral("Save"))});
    c->buttonType = GenButtonType::save;
    // Initial and current values differ on purpose; the dirty test skips buttons.
    c->initialValue = QVariant::fromValue(ButtonValue(true));
    c->value = QVariant::fromValue(ButtonValue(false));
    // make received no initial value, so previousValue is still absent here. It copies value and
    // therefore has to come after it.
    c->previousValue = c->value;
    c->buttonStyle = ButtonStyles::mainStyles();
    c->icon = GenIcon{QStringLiteral("save"), 0xFF2196F3, std::nullopt};
    return c;
}

// Unlike the save button, all three values start as the same ButtonValue(false). With the default
// arguments parentId is 0 and the field name is empty.
GenControlPtr GenControl::buttonChildTable(const QString &childTableName, const QString &label,
                                           GenChildTableArgs args) {
    auto c = make(GenControlType::button,
                  {.childTableName = childTableName, .fieldName = args.fieldName, .label = label});
    c->buttonType = GenButtonType::childTable;
    c->parentId = args.parentId;
    c->buttonStyle = ButtonStyles::otherStyles();
    c->setAllValues(QVariant::fromValue(ButtonValue(false)));
    return c;
}

// The callback travels through GenControlArgs; the loading flag and the width have no field there
// and are set afterwards. The default width is 100.
GenControlPtr GenControl::buttonFunction(const QString &label, GenValidate validate, GenFunctionArgs args) {
    auto c = make(GenControlType::button,
                  {.fieldName = args.fieldName, .label = label, .validate = std::move(validate)});
    c->buttonType = GenButtonType::function;
    c->showLoadingForValidate = args.showLoadingForValidate;
    c->widthPercentage = args.widthPercentage;
    c->buttonStyle = ButtonStyles::otherStyles();
    c->setAllValues(QVariant::fromValue(ButtonValue(false)));
    return c;
}

// Field name, label and starting value are fixed, so two timers in one form carry the same field
// name; only the callback differs.
GenControlPtr GenControl::timer(GenValidate validate) {
    auto c = make(GenControlType::timer, {.fieldName = QStringLiteral("timer"),
                                          .initialValue = 1000,
                                          .label = QStringLiteral("TICK_0"),
                                          .validate = std::move(validate)});
    return c;
}

// The icon is stored as the control's value, not in the icon field that buttonSave fills, so code
// that swaps the picture has to write value.
GenControlPtr GenControl::iconControl(const GenIcon &icon) {
    auto c =
        make(GenControlType::icon,
             {.initialValue = QVariant::fromValue(icon), .isSmall = true, .textAlign = GenTextAlign::end});
    return c;
}

// The kind stays icon even with a callback, so hasChanges does compare its value, which it would
// not do for a button.
GenControlPtr GenControl::iconFunction(const GenIcon &icon, GenValidate validate, const QString &fieldName) {
    auto c = iconControl(icon);
    c->validate = std::move(validate);
    c->fieldName = fieldName;
    return c;
}

GenControlPtr GenControl::searchList(const QString &fieldName, const QString &hint, GenSearchSource source) {
    auto c = make(GenControlType::searchList, {.fieldName = fieldName, .label = hint});
    // GenControlArgs has no field for the source, so it is moved in after make. The hint went into
    // label, and value starts absent.
    c->searchSource = std::move(source);
    return c;
}
