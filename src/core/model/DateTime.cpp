/*
 * Keeps a point in time as microseconds since the epoch plus a flag for UTC or local time, and
 * converts it to and from QDateTime and ISO text. QDateTime holds whole milliseconds only, so the
 * microseconds are split off before it is used and put back afterwards. An invalid value stays
 * invalid through the conversions: it gives an invalid QDateTime or an empty text, and adding to
 * it changes nothing.
 */
#include "DateTime.h"

#include "services/Clock.h"

#include <QRegularExpression>

namespace {
constexpr qint64 kUsecsPerMsec = 1000;

// Rounds down where C++ division rounds toward zero, so that times before 1970 split properly: for
// -1500 and 1000 the quotient -1 becomes -2, which leaves 500 microseconds rather than -500.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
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

DateTime DateTime::currentDateTime() { return Clock::now(); }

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
    return m_utc ? QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)
                 : QDateTime::fromMSecsSinceEpoch(msecs);
}

QString DateTime::toIsoString() const {
    if (!m_valid)
        return {};
    // Three digits of milliseconds, then three more only when microseconds remain: .123 or
    // .123456.
    QString text = toQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (const int micros = microsecondsOfMillisecond(); micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    if (m_utc)
        text += QLatin1Char('Z');
    return text;
}

DateTime DateTime::fromIsoString(QStringView text) {
    // date [T|blank time [.fraction]] [Z | ±hh[:]mm]
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?)"
        R"(\s*(Z|[+-]\d{2}(?::?\d{2})?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    // A group that did not match reads as 0, so a date alone means midnight.
    const QTime time(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    // The digits are padded or cut to six, not rounded: .5 gives 500000 and .1234567 gives 123456.
    qint64 fractionUsecs = 0;
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        fractionUsecs = fraction.left(6).leftJustified(6, QLatin1Char('0')).toLongLong();

    const QString zone = m.captured(8);
    QDateTime base;
    if (zone.isEmpty()) {
        base = QDateTime(date, time); // local time
        if (!base.isValid())
            return {};
        return fromUsecsSinceEpoch(base.toMSecsSinceEpoch() * kUsecsPerMsec + fractionUsecs, false);
    }
    int offsetSecs = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return {};
        // +02:00 gives 7200 seconds, subtracted below, so 12:00+02:00 becomes 10:00 UTC; the
        // offset itself is not kept.
        offsetSecs = (hours * 3600 + minutes * 60) * (digits.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    base = QDateTime(date, time, Qt::UTC);
    const qint64 usecs = (base.toMSecsSinceEpoch() - qint64(offsetSecs) * 1000) * kUsecsPerMsec + fractionUsecs;
    return fromUsecsSinceEpoch(usecs, true);
}
