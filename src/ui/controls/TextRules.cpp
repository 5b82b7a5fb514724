#include "controls/TextRules.h"

#include "base/NumericTools.h"
#include "base/TS.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
// Looked up when a check fails, not once at start: the language is chosen after.
QString emailMessage() {
    return TS::l(QStringLiteral("This field requires a valid email address."));
}

// The error of a number beyond what its record keeps (32-bit whole numbers and reals).
std::optional<QString> numberTooLarge(const QString &text, bool whole) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString tooLarge = TS::l(QStringLiteral("Value must be at most %1."));
    bool ok = false;
    if (whole) {
        constexpr qint32 kMax = std::numeric_limits<qint32>::max();
        const qint64 value = trimmed.toLongLong(&ok);
        if (!ok || value > kMax) // not ok: beyond 64 bits (the field takes digits only)
            return tooLarge.arg(kMax);
        return std::nullopt;
    }
    constexpr float kMax = std::numeric_limits<float>::max();
    const double value = NumericTools::formatToDouble(trimmed).toDouble(&ok);
    if (ok && std::abs(value) > double(kMax))
        return tooLarge.arg(double(kMax), 0, 'g', 3);
    return std::nullopt;
}

QString wordCountError(int max) {
    return TS::l(QStringLiteral("Value must have a words count less than or equal to %1.")).arg(max);
}

qsizetype wordCount(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    return trimmed.split(QRegularExpression(QStringLiteral("\\s+"))).size();
}
} // namespace

QString TextRules::requiredMessage() {
    return TS::l(QStringLiteral("This field cannot be empty."));
}

bool TextRules::isValidEmail(const QString &text) {
    // Letters include every non-ASCII letter, as the addresses of the product's customers do.
    static const QRegularExpression pattern(QStringLiteral(
        "^(([a-z0-9\\x{0080}-\\x{FFFF}!#$%&'*+\\-/=?^_`{|}~]+(\\.[a-z0-9\\x{0080}-\\x{FFFF}!#$%&'*+\\-/"
        "=?^_`{|}~]+)*)"
        "|(\"[^\"]*\"))"
        "@(([a-z0-9\\x{0080}-\\x{FFFF}]([a-z0-9\\x{0080}-\\x{FFFF}\\-._~]*[a-z0-9\\x{0080}-\\x{FFFF}])?)\\.)+"
        "([a-z\\x{0080}-\\x{FFFF}]([a-z0-9\\x{0080}-\\x{FFFF}\\-._~]*[a-z\\x{0080}-\\x{FFFF}])?)$"));
    return pattern.match(text.toLower()).hasMatch();
}

TextRules::Validator TextRules::validators(const GenControl &control) {
    const bool required = control.isNotEmpty;
    const bool email = control.isEmail;
    const int maxWords = control.maxLength;
    // Numbers are kept in 32 bits and numeric fields take any number of digits: a larger number
    // would be stored wrapped, as 0 or as infinity.
    const bool number = control.isNumeric || control.isInt;
    const bool whole = control.isInt;
    if (!required && !email && !number)
        return {};
    return [required, email, maxWords, number, whole](const QString &text) -> std::optional<QString> {
        if (number) {
            if (std::optional<QString> tooLarge = numberTooLarge(text, whole))
                return tooLarge;
        }
        if (!required && !email)
            return std::nullopt;
        if (required) {
            if (text.trimmed().isEmpty())
                return requiredMessage();
            if (email && !isValidEmail(text))
                return emailMessage();
            if (maxWords != 0 && wordCount(text) > maxWords)
                return wordCountError(maxWords);
            return std::nullopt;
        }
        if (!text.isEmpty() && !isValidEmail(text))
            return emailMessage();
        return std::nullopt;
    };
}

QString TextRules::filter(const GenControl &control, const QString &before, const QString &text) {
    if (control.isNumeric && control.isInt) {
        QString digits;
        for (const QChar c : text) {
            if (c >= u'0' && c <= u'9')
                digits += c;
        }
        return digits;
    }
    if (control.isNumeric) {
        // The decimal separator may be typed either way: "12,50" is read as 12.5, where dropping
        // the comma would have made it 1250.
        static const QRegularExpression leading(QStringLiteral("^[0-9]*[.,]?[0-9]*"));
        return leading.match(text).captured(0);
    }
    if (control.maxLength == 0 || text.size() <= control.maxLength)
        return text;
    // A full field refuses what is typed into it rather than pushing its last characters out.
    if (before.size() >= control.maxLength)
        return before;
    qsizetype kept = control.maxLength;
    if (text.at(kept - 1).isHighSurrogate())
        --kept; // never half a character
    return text.left(kept);
}

QString TextRules::step(const GenControl &control, int direction) {
    const QString current = control.value.toString().trimmed();
    if (control.isInt) {
        bool ok = false;
        const qint64 value = current.toLongLong(&ok);
        return QString::number((ok ? value : 0) + direction);
    }
    bool ok = false;
    const double value = NumericTools::formatToDouble(current).toDouble(&ok);
    const double result = (ok ? value : 0) + direction;
    QString textResult = QString::number(result, 'g', 15);
    if (!textResult.contains(u'.') && !textResult.contains(u'e'))
        textResult += QStringLiteral(".0");
    return textResult;
}
