/*
 * Gives a button's state as text, a null string meaning not selected.
 */
#include "ButtonValue.h"

QString ButtonValue::toString() const {
    return selected ? QStringLiteral("selected") : QString();
}
