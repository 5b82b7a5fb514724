#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <compare>
#include <string_view>

// An instant with microsecond precision, held either in UTC or in local time. The cloud sends
// and expects microseconds, which QDateTime (milliseconds) cannot carry. A default-constructed
// DateTime is "absent".
class DateTime {
public:
    DateTime() = default;

    static DateTime fromUsecsSinceEpoch(qint64 usecs, bool utc = false);
    static DateTime fromQDateTime(const QDateTime &dateTime);
    static DateTime currentDateTime(); // local time, from the replaceable Clock
    // ISO-8601 date-time: "Z" or an offset gives that instant (held in UTC); no designator means
    // local time. Anything that does not parse gives an absent value.
    static DateTime fromIsoString(QStringView text);
    static DateTime fromIsoString(std::string_view text); // ASCII/UTF-8

    bool isValid() const { return m_valid; }
    bool isUtc() const { return m_utc; }
    qint64 toUsecsSinceEpoch() const { return m_usecs; }
    int microsecondsOfMillisecond() const;

    DateTime toLocalTime() const { return fromUsecsSinceEpoch(m_usecs, false); }
    DateTime toUtc() const { return fromUsecsSinceEpoch(m_usecs, true); }
    DateTime addUsecs(qint64 usecs) const;
    DateTime addSecs(qint64 secs) const { return addUsecs(secs * 1000000); }
    QDateTime toQDateTime() const; // millisecond precision, held the same way (UTC or local)
    QDate date() const { return toQDateTime().date(); }

    // "2024-05-01T10:00:00.000", "…00.000123" when microseconds are not zero, "…Z" in UTC; "" when absent.
    QString toIsoString() const;

    // Instants compare; an absent value sorts before every present one.
    friend bool operator==(const DateTime &a, const DateTime &b) {
        return a.m_valid == b.m_valid && (!a.m_valid || a.m_usecs == b.m_usecs);
    }
    friend std::strong_ordering operator<=>(const DateTime &a, const DateTime &b) {
        if (a.m_valid != b.m_valid)
            return a.m_valid ? std::strong_ordering::greater : std::strong_ordering::less;
        return a.m_valid ? a.m_usecs <=> b.m_usecs : std::strong_ordering::equal;
    }

private:
    qint64 m_usecs = 0;
    bool m_valid = false;
    bool m_utc = false;
};
