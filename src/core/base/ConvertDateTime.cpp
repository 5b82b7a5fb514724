#include "ConvertDateTime.h"

#include "TS.h"

namespace {
QString unit(qint64 count, const char *one, const char *many) {
    return QString::number(count) + QLatin1Char(' ') + TS::l(QLatin1String(TS::singular(count) ? one : many));
}

// Day/month/year and the hour on the 12-hour clock: "25/12/2024 03:07".
QString dayAndTime(const DateTime &time) {
    const QDateTime local = time.toLocalTime().toQDateTime();
    int hour = local.time().hour() % 12;
    if (hour == 0)
        hour = 12;
    return local.toString(QStringLiteral("dd/MM/")) +
           QStringLiteral("%1").arg(local.date().year(), 3, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + local.toString(QStringLiteral(":mm"));
}
} // namespace

QString ConvertDateTime::elapsedTime(const DateTime &time) {
    const qint64 elapsedUsecs = DateTime::currentDateTime().toUsecsSinceEpoch() - time.toUsecsSinceEpoch();
    const qint64 seconds = elapsedUsecs / 1000000;
    if (seconds >= qint64(24) * 3600)
        return dayAndTime(time);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60;
    // "il y a 5 minutes": where the span goes is the language's.
    const auto ago = [](const QString &span) { return TS::l(QStringLiteral("%1 ago")).arg(span); };
    if (hours < 1 && minutes < 1)
        return ago(unit(seconds, "second", "seconds"));
    if (hours < 1)
        return ago(unit(minutes, "minute", "minutes"));
    return ago(unit(hours, "hour", "hours") + QLatin1Char(' ') + TS::l(QStringLiteral("and")) +
               QLatin1Char(' ') + unit(minutes - 60 * hours, "minute", "minutes"));
}
