#pragma once

#include <QLatin1String>
#include <QString>

// What a field's control holds, as a screen reads it back.
namespace FieldKind {
struct Text;   // a text field: its text
struct Choice; // a dropdown: the chosen key, as text
struct Record; // a dropdown of another screen's records: the chosen SQL id
struct Flag;   // a switch or a check box
struct Date;   // a date picker: the date, none when empty
struct Amount; // a number with decimals, typed as text
struct Count;  // a whole number, typed as text
struct Mark;   // found by name only; its value, if any, is the screen's to handle (a separator, a timer)
} // namespace FieldKind

// The name of one field of a form with the kind of value it holds. A screen declares its keys once
// (constants beside the screen) and both builds its controls and reads them back with them, so a
// name is written in one place; the getter of another kind does not compile, and reading a key the
// form has no control for raises GenFieldError instead of answering an empty value.
template <class Kind> struct FieldKey {
    const char *name;

    // The control's fieldName.
    QString text() const { return QLatin1String(name); }
    // Builders take a field name: a key is one.
    operator QString() const { return text(); }
};

using TextKey = FieldKey<FieldKind::Text>;
using ChoiceKey = FieldKey<FieldKind::Choice>;
using RecordKey = FieldKey<FieldKind::Record>;
using FlagKey = FieldKey<FieldKind::Flag>;
using DateKey = FieldKey<FieldKind::Date>;
using AmountKey = FieldKey<FieldKind::Amount>;
using CountKey = FieldKey<FieldKind::Count>;
using MarkKey = FieldKey<FieldKind::Mark>;
