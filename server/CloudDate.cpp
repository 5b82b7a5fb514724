/*
 * Converts between ISO-8601 texts and microseconds since the Unix epoch. Parsing reads date, hour
 * and minute at fixed positions, then moves a cursor over the optional seconds, fraction and zone;
 * a text with anything left over is refused. Formatting goes through whole milliseconds, so finer
 * digits are lost.
 */
#include "CloudDate.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdio>

namespace {

// The Julian day number of 1970-01-01 as QDate counts it; subtracting it turns a date into days
// since the epoch.
constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr qint64 kMicrosPerSecond = 1000000;

// Reads exactly `count` digits at `pos`; -1 when they are not all digits.
int digits(const QString &s, qsizetype pos, int count) {
    if (pos + count > s.size()) {
        return -1;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s.at(pos + i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return -1;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool at(const QString &s, qsizetype pos, char c) {
    return pos < s.size() && s.at(pos) == QLatin1Char(c);
}

} // namespace

// Hand-written rather than QDateTime::fromString: the forms the protocol uses are few, and a seed of
// a few hundred thousand records parses one date per record.
std::optional<qint64> CloudDate::parse(const QString &input) {
    const QString s = input.trimmed();
    const int year = digits(s, 0, 4);
    const int month = digits(s, 5, 2);
    const int day = digits(s, 8, 2);
    const int hour = digits(s, 11, 2);
    const int minute = digits(s, 14, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || !at(s, 4, '-') || !at(s, 7, '-') ||
        !at(s, 10, 'T') || !at(s, 13, ':')) {
        return std::nullopt;
    }
    // Sixteen characters make up "YYYY-MM-DDTHH:MM"; from here on each part is optional and moves
    // the cursor past itself.
    qsizetype pos = 16;
    int second = 0;
    if (at(s, pos, ':')) {
        second = digits(s, pos + 1, 2);
        pos += 3;
    }
    qint64 micro = 0;
    if (at(s, pos, '.')) {
        ++pos;
        int count = 0;
        while (pos < s.size() && s.at(pos).isDigit()) {
            // Digits past the sixth are counted but not added, so a long run cannot overflow; the
            // count then refuses the text.
            if (count < 6) {
                micro = micro * 10 + (s.at(pos).unicode() - '0');
            }
            ++count;
            ++pos;
        }
        if (count == 0 || count > 6) {
            return std::nullopt;
        }
        // Scales a short fraction to microseconds: ".25" leaves 25 after two digits, and four more
        // rounds make it 250000.
        for (; count < 6; ++count) {
            micro *= 10;
        }
    }
    const QDate date(year, month, day);
    if (second < 0 || !date.isValid() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const qint64 secondsOfDay = hour * 3600 + minute * 60 + second;
    if (pos == s.size()) {
        const QDateTime local(date, QTime(hour, minute, second), Qt::LocalTime);
        if (!local.isValid()) {
            return std::nullopt;
        }
        return local.toSecsSinceEpoch() * kMicrosPerSecond + micro;
    }
    qint64 offset = 0;
    if (at(s, pos, 'Z') && pos + 1 == s.size()) {
        offset = 0;
    } else if (at(s, pos, '+') || at(s, pos, '-')) {
        const int sign = at(s, pos, '-') ? -1 : 1;
        const int oh = digits(s, pos + 1, 2);
        // The colon in the offset is optional: "+02:30" and "+0230" give the same instant.
        const qsizetype mpos = at(s, pos + 3, ':') ? pos + 4 : pos + 3;
        const int om = digits(s, mpos, 2);
        if (oh < 0 || om < 0 || oh > 23 || om > 59 || mpos + 2 != s.size()) {
            return std::nullopt;
        }
        offset = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    const qint64 days = date.toJulianDay() - kUnixEpochJulianDay;
    // The text shows the time at its offset, so the offset is taken away: 12:00+02:00 is 43200 -
    // 7200 = 36000 seconds into the UTC day, 10:00.
    return (days * 86400 + secondsOfDay - offset) * kMicrosPerSecond + micro;
}

QString CloudDate::format(qint64 microseconds) {
    qint64 millis = microseconds / 1000;
    // Division truncates toward zero, so instants before the epoch are rounded down by hand: -1
    // microsecond becomes -1 millisecond, and the step below turns that into 23:59:59.999 of the
    // day before.
    if (microseconds < 0 && microseconds % 1000 != 0) {
        --millis;
    }
    qint64 days = millis / 86400000;
    qint64 rest = millis % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days + kUnixEpochJulianDay);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year(), date.month(),
                  date.day(), int(rest / 3600000), int(rest / 60000 % 60), int(rest / 1000 % 60),
                  int(rest % 1000));
    return QString::fromLatin1(text);
}

qint64 CloudDate::nowMicroseconds() {
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}
