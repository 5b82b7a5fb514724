#include "controls/TextRules.h"

#include <QRegularExpression>
#include <limits>

namespace {
const QString kRequired = QStringLiteral("This field cannot be empty.");
const QString kEmail = QStringLiteral("This field requires a valid email address.");
constexpr qint64 kMaxWholeNumber = std::numeric_limits<qint32>::max();
const QString kTooLarge = QStringLiteral("Value must be less than or equal to ") +
                          QString::number(kMaxWholeNumber) + QStringLiteral(".");

QString wordCountError(int max) {
    return QStringLiteral("Value must have a words count less than or equal to ") + QString::number(max) +
           QStringLiteral(".");
}

qsizetype wordCount(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    return trimmed.split(QRegularExpression(QStringLiteral("\\s+"))).size();
}
} // namespace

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
    // Whole numbers are kept in 32 bits, and ten digits may be typed: a larger one would wrap.
    const bool wholeNumber = control.isInt;
    if (!required && !email && !wholeNumber)
        return {};
    return [required, email, maxWords, wholeNumber](const QString &text) -> std::optional<QString> {
        if (wholeNumber && text.trimmed().toLongLong() > kMaxWholeNumber)
            return kTooLarge;
        if (!required && !email)
            return std::nullopt;
        if (required) {
            if (text.trimmed().isEmpty())
                return kRequired;
            if (email && !isValidEmail(text))
                return kEmail;
            if (maxWords != 0 && wordCount(text) > maxWords)
                return wordCountError(maxWords);
            return std::nullopt;
        }
        if (!text.isEmpty() && !isValidEmail(text))
            return kEmail;
        return std::nullopt;
    };
}

QString TextRules::filter(const GenControl &control, const QString &text) {
    if (control.isNumeric && control.isInt) {
        QString digits;
        for (const QChar c : text) {
            if (c >= u'0' && c <= u'9')
                digits += c;
        }
        return digits;
    }
    if (control.isNumeric) {
        static const QRegularExpression leading(QStringLiteral("^[0-9]*\\.?[0-9]*"));
        return leading.match(text).captured(0);
    }
    if (control.maxLength != 0 && text.size() > control.maxLength)
        return text.left(control.maxLength);
    return text;
}

QString TextRules::step(const GenControl &control, int direction) {
    const QString current = control.value.toString().trimmed();
    if (control.isInt) {
        bool ok = false;
        const qint64 value = current.toLongLong(&ok);
        return QString::number((ok ? value : 0) + direction);
    }
    bool ok = false;
    const double value = current.toDouble(&ok);
    const double result = (ok ? value : 0) + direction;
    QString textResult = QString::number(result, 'g', 15);
    if (!textResult.contains(u'.') && !textResult.contains(u'e'))
        textResult += QStringLiteral(".0");
    return textResult;
}
