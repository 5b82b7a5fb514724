/*
 * Reads controls by field name for code that needs them to exist: getValue and
 * getValueStringToDouble both go through getControl, so a missing control throws from each of
 * them.
 */
#include "UiGenTools.h"

#include "Field.h"
#include "GenFieldError.h"

#include <cmath>

GenControlPtr UiGenTools::getControl(const GenControls &list, const QString &fieldName) {
    auto control = Field::getControl(list, fieldName);
    if (!control)
        throw GenFieldError(QStringLiteral("getControl: fieldName '") + fieldName +
                            QStringLiteral("' does not exist"));
    return control;
}

QVariant UiGenTools::getValue(const GenControls &list, const QString &fieldName) {
    return getControl(list, fieldName)->value;
}

std::optional<double> UiGenTools::getValueStringToDouble(const GenControls &list, const QString &fieldName) {
    const QVariant value = getValue(list, fieldName);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}
