/*
 * Sends log messages to one Qt logging category. Each severity method puts a short tag such as
 * "WRN:" before the text and hands it to logAll, which compares the level with the console level
 * and picks the matching Qt severity.
 */
#include "LogService.h"

Q_LOGGING_CATEGORY(lcOrvane, "orvane")

std::atomic<int> LogService::logLevel{5};
// A message at exactly this level still passes, because logAll drops only lower ones.
std::atomic<int> LogService::logLevelConsole{2};

void LogService::verbose(const QString &message) { logAll(Verbose, logLevel, QStringLiteral("VER:") + message); }
void LogService::info(const QString &message) { logAll(Info, logLevel, QStringLiteral("INF:") + message); }
void LogService::warning(const QString &message) { logAll(Warning, logLevel, QStringLiteral("WRN:") + message); }
void LogService::error(const QString &message) { logAll(Error, logLevel, QStringLiteral("ERR:") + message); }
void LogService::exception(const QString &message, const std::optional<QString> &stackTrace) {
    logAll(Exception, logLevel, QStringLiteral("EXC:") + message, stackTrace);
}

void LogService::logAll(int level, int threshold, const QString &text, const std::optional<QString> &stackTrace) {
    Q_UNUSED(threshold)
    Q_UNUSED(stackTrace)
    if (level < logLevelConsole)
        return;
    // Tested from the lowest level upwards, so the order matters; whatever lies above Warning goes
    // out as critical.
    if (level <= Verbose)
        qCDebug(lcOrvane).noquote() << text;
    else if (level <= Info)
        qCInfo(lcOrvane).noquote() << text;
    else if (level <= Warning)
        qCWarning(lcOrvane).noquote() << text;
    else
        qCCritical(lcOrvane).noquote() << text;
}
