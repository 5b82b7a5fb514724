#pragma once

#include "generator/Field.h"

#include <QStringList>
#include <QTest>
#include <QVariant>

// What a screen test does with a form's controls without a window: set a value as the user would
// have typed it, and read every label and value shown.
namespace formtest {

// Sets the control of that field; fails the test when the form has none.
inline void set(const GenControls &controls, const QString &field, const QVariant &value) {
    const GenControlPtr control = Field::getControl(controls, field);
    QVERIFY2(control, qPrintable(field));
    control->value = value;
}

// Each control's label, then its value as text.
inline QStringList texts(const GenControls &controls) {
    QStringList all;
    for (const GenControlPtr &control : controls)
        all << control->label << genValueText(control->value);
    return all;
}

} // namespace formtest
