#pragma once

#include <QString>

class NumericTools {
public:
    // Turns a number typed with either decimal convention ("1,234.5", "1.234,5", "12,5") into a
    // text with one "." as decimal point and no thousands separator.
    static QString formatToDouble(const QString &text);
};
