/*
 * Rewrites the separators of a typed number by their position alone; other characters pass through
 * unchecked.
 */
#include "NumericTools.h"

QString NumericTools::formatToDouble(const QString &text) {
    QString result = text;
    const qsizetype firstComma = result.indexOf(QLatin1Char(','));
    const qsizetype firstDot = result.indexOf(QLatin1Char('.'));
    if (firstComma >= 0 && firstDot >= 0) {
        // With both present, the separator that comes first groups thousands: "1,234.5" loses its
        // comma, "1.234,5" loses its dot and its comma becomes the point, and both give "1234.5".
        if (firstComma < firstDot) {
            result.remove(QLatin1Char(','));
        } else {
            result.remove(QLatin1Char('.'));
            result.replace(QLatin1Char(','), QLatin1Char('.'));
        }
    } else {
        result.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // The last dot is the decimal point; earlier ones separated thousands.
    const qsizetype lastDot = result.lastIndexOf(QLatin1Char('.'));
    if (lastDot >= 0) {
        QString head = result.left(lastDot);
        head.remove(QLatin1Char('.'));
        result = head + result.mid(lastDot);
    }
    return result;
}
