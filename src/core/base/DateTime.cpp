#include "DateTime.h"

#include "Clock.h"

namespace {
constexpr qint64 kUsecsPerMsec = 1000;

qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace

DateTime DateTime::fromUsecsSinceEpoch(qint64 usecs, bool utc) {
    DateTime result;
    result.m_usecs = usecs;
    result.m_valid = true;
    result.m_utc = utc;
    return result;
}

DateTime DateTime::fromQDateTime(const QDateTime &dateTime) {
    if (!dateTime.isValid())
        return {};
    return fromUsecsSinceEpoch(dateTime.toMSecsSinceEpoch() * kUsecsPerMsec, dateTime.timeSpec() == Qt::UTC);
}

DateTime DateTime::currentDateTime() {
    return Clock::now();
}

int DateTime::microsecondsOfMillisecond() const {
    return int(m_usecs - floorDiv(m_usecs, kUsecsPerMsec) * kUsecsPerMsec);
}

DateTime DateTime::addUsecs(qint64 usecs) const {
    return m_valid ? fromUsecsSinceEpoch(m_usecs + usecs, m_utc) : DateTime();
}

QDateTime DateTime::toQDateTime() const {
    if (!m_valid)
        return {};
    const qint64 msecs = floorDiv(m_usecs, kUsecsPerMsec);
    return m_utc ? QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC) : QDateTime::fromMSecsSinceEpoch(msecs);
}

QString DateTime::toIsoString() const {
    if (!m_valid)
        return {};
    QString text = toQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (const int micros = microsecondsOfMillisecond(); micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    if (m_utc)
        text += QLatin1Char('Z');
    return text;
}

DateTime DateTime::fromIsoString(QStringView text) {
    if (text.size() > 64)
        return {};
    char ascii[64];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7f)
            return {};
        ascii[i] = char(c);
    }
    return fromIsoString(std::string_view(ascii, size_t(text.size())));
}

namespace {
// Reads exactly `count` digits at `pos`.
bool digits(std::string_view text, size_t &pos, int count, int &value) {
    if (pos + size_t(count) > text.size())
        return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + size_t(i)];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += size_t(count);
    return true;
}

bool expect(std::string_view text, size_t &pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(qint64 year, unsigned month, unsigned day) {
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + qint64(dayOfEra) - 719468;
}
} // namespace

DateTime DateTime::fromIsoString(std::string_view text) {
    // date [T|blank time [.fraction]] [Z | ±hh[[:]mm]], blanks around; a hand-written reader
    // because an import reads two or three dates per record.
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, pos, 4, year) || !expect(text, pos, '-') || !digits(text, pos, 2, month) ||
        !expect(text, pos, '-') || !digits(text, pos, 2, day) || !QDate::isValid(year, month, day))
        return {};
    qint64 fractionUsecs = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ') && pos + 1 < text.size() &&
        text[pos + 1] >= '0' && text[pos + 1] <= '9') {
        ++pos;
        if (!digits(text, pos, 2, hour) || !expect(text, pos, ':') || !digits(text, pos, 2, minute))
            return {};
        if (expect(text, pos, ':')) {
            if (!digits(text, pos, 2, second))
                return {};
            if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
                ++pos;
                int count = 0;
                qint64 scale = 100000;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    if (count < 6)
                        fractionUsecs += (text[pos] - '0') * scale;
                    scale /= 10;
                    ++count;
                    ++pos;
                }
                if (count == 0 || count > 9)
                    return {};
            }
        }
        if (hour > 23 || minute > 59 || second > 59)
            return {};
    }
    const qint64 secondsOfDay = qint64(hour) * 3600 + minute * 60 + second;
    if (pos == text.size()) { // no zone designator: local time
        const QDateTime local(QDate(year, month, day), QTime(hour, minute, second));
        if (!local.isValid())
            return {};
        return fromUsecsSinceEpoch(local.toMSecsSinceEpoch() * kUsecsPerMsec + fractionUsecs, false);
    }
    qint64 offsetSecs = 0;
    if (!expect(text, pos, 'Z')) {
        const char sign = text[pos++];
        int offsetHours = 0, offsetMinutes = 0;
        if ((sign != '+' && sign != '-') || !digits(text, pos, 2, offsetHours))
            return {};
        if (pos < text.size()) {
            expect(text, pos, ':');
            if (!digits(text, pos, 2, offsetMinutes))
                return {};
        }
        if (offsetHours > 23 || offsetMinutes > 59)
            return {};
        offsetSecs = (offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1);
    }
    if (pos != text.size())
        return {};
    const qint64 seconds =
        daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + secondsOfDay - offsetSecs;
    return fromUsecsSinceEpoch(seconds * 1000000 + fractionUsecs, true);
}
