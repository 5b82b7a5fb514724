// Typed access to a control list. Definitions read the values the user entered through these, so a
// wrong kind or a missing control is a fault of the definition and raises.
#include "Field.h"

#include "GenFieldError.h"
#include "base/NumericTools.h"
#include "local/LogService.h"

#include <cmath>

namespace {
bool isText(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<QString>();
}

// Only the exact lower-case word counts as empty here. Both number getters then answer 0 without
// logging, while other unreadable text is logged first.
bool isEmptyNumberText(const QString &text) {
    return text.isEmpty() || text == QLatin1String("null");
}

// One wording for raised errors and log entries: a wrong value in the discount field gives
// "floatGet(discount) : control.value ", then the value found and what was expected of it.
QString wrongKind(const char *getter, const QString &fieldName, const QVariant &value, const char *expected) {
    return QLatin1String(getter) + QLatin1Char('(') + fieldName + QStringLiteral(") : control.value ") +
           genValueText(value) + QLatin1Char(' ') + QLatin1String(expected);
}
} // namespace

GenControlPtr Field::getControl(const GenControls &list, const QString &fieldName) {
    for (const auto &control : list) {
        // Null entries are skipped. If two controls share a name the first one wins, for reading
        // and for setting alike, and the later one is never reached by name.
        if (control && control->fieldName == fieldName)
            return control;
    }
    return nullptr;
}

std::optional<qsizetype> Field::getControlIndex(const GenControls &list, const QString &fieldName) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i) && list.at(i)->fieldName == fieldName)
            return i;
    }
    return std::nullopt;
}

// The typed getters and setters below find their control through this, so they may dereference the
// result unchecked: it is never null, because a missing name raises.
GenControlPtr Field::required(const GenControls &list, const char *fieldName) {
    const QString name = QLatin1String(fieldName);
    if (GenControlPtr control = getControl(list, name))
        return control;
    throw GenFieldError(QStringLiteral("the form has no field ") + name);
}

QString Field::stringGet(const GenControls &list, TextKey key) {
    const auto control = required(list, key.name);
    // This test has to come before the kind check: an unset value is not a QString either, so
    // without it a field nobody filled in would raise.
    if (!control->value.isValid())
        return QString();
    if (!isText(control->value))
        throw GenFieldError(wrongKind("stringGet", key, control->value, "is not a String"));
    return control->value.toString();
}

bool Field::booleanGet(const GenControls &list, FlagKey key) {
    const auto control = required(list, key.name);
    if (!control->value.isValid())
        return false;
    // The stored type must be bool itself. A text or a number raises here, although QVariant could
    // convert it.
    if (control->value.metaType() != QMetaType::fromType<bool>())
        throw GenFieldError(wrongKind("booleanGet", key, control->value, "is not a boolean"));
    return control->value.toBool();
}

std::optional<QDateTime> Field::dateGet(const GenControls &list, DateKey key) {
    const auto control = required(list, key.name);
    if (!control->value.isValid())
        return std::nullopt;
    const QVariant &value = control->value;
    // An empty text counts as no date. Any other text raises below, even one that spells a date,
    // because only a stored QDateTime is accepted.
    if (isText(value) && value.toString().isEmpty())
        return std::nullopt;
    if (value.metaType() != QMetaType::fromType<QDateTime>())
        throw GenFieldError(wrongKind("dateGet", key, value, "is not a DateTime?"));
    const QDateTime date = value.toDateTime();
    // A QDateTime can itself be invalid. Turning that into none means a caller that gets a date
    // can use it without a further check.
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

QString Field::dropdownGet(const GenControls &list, ChoiceKey key) {
    const auto control = required(list, key.name);
    if (!control->value.isValid())
        return QString();
    // Unlike stringGet this accepts a value of any kind and turns it into text, so a key need not
    // be stored as a QString.
    return genValueText(control->value);
}

qint64 Field::recordGet(const GenControls &list, RecordKey key) {
    // An unset value and one that cannot be converted both give 0, with nothing raised or logged.
    return required(list, key.name)->value.toLongLong();
}

double Field::floatGet(const GenControls &list, AmountKey key) {
    return floatGetFromControl(*required(list, key.name));
}

qint64 Field::integerGet(const GenControls &list, CountKey key) {
    return integerGetControl(*required(list, key.name));
}

void Field::stringSet(const GenControls &list, const QString &value, TextKey key) {
    const auto control = required(list, key.name);
    // The list is const but its controls are shared, so the form sees the change. Setting
    // previousValue as well keeps the two equal after a set from code.
    control->value = value;
    control->previousValue = value;
}

void Field::integerSet(const GenControls &list, CountKey key, qint64 value) {
    const auto control = required(list, key.name);
    // Stored as text, 42 as "42", because integerGetControl expects text and would log a plain
    // number as the wrong kind at each read.
    control->value = QString::number(value);
    control->previousValue = control->value;
}

double Field::floatGetFromControl(GenControl &control) {
    // The number readers log and carry on where stringGet raises. An unset value also takes this
    // path and comes out as 0.
    if (!isText(control.value)) {
        LogService::error(wrongKind("floatGet", control.fieldName, control.value, "is not a String"));
        return control.value.toDouble();
    }
    const QString text = control.value.toString();
    if (isEmptyNumberText(text))
        return 0;
    const QString normalised = NumericTools::formatToDouble(text);
    // Reading changes the control: the normalised text replaces what was typed, even when it then
    // fails to parse, so the log entry below shows the normalised form.
    control.value = normalised;
    bool ok = false;
    const double number = normalised.trimmed().toDouble(&ok);
    // "inf" and "nan" parse, but are no amount anyone typed on purpose.
    if (!ok || !std::isfinite(number)) {
        LogService::error(
            wrongKind("floatGet", control.fieldName, control.value, "cannot be parsed to double"));
        return 0;
    }
    return number;
}

qint64 Field::integerGetControl(const GenControl &control) {
    if (!isText(control.value)) {
        LogService::error(wrongKind("integerGet", control.fieldName, control.value, "is not a String"));
        return control.value.toLongLong();
    }
    QString text = control.value.toString();
    if (isEmptyNumberText(text))
        return 0;
    // Decimals are cut off, not rounded: "12.9" gives 12 and "-3.7" gives -3. With ".5" nothing is
    // left to parse, so it is logged and gives 0.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        text.truncate(dot);
    bool ok = false;
    // Spaces around the digits are allowed. A number too large for qint64 fails like any other bad
    // text and gives 0.
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok) {
        LogService::error(
            wrongKind("integerGet", control.fieldName, control.value, "cannot be parsed to int"));
        return 0;
    }
    return number;
}
