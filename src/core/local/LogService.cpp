#include "LogService.h"

#include "AdminLogLDAO.h"
#include "LogRecord.h"
#include "base/ApiParam.h"
#include "base/TS.h"
#include "store/LocalStoreService.h"

#include <QMutex>

Q_LOGGING_CATEGORY(lcOrvane, "orvane")

std::atomic<int> LogService::logLevel{5};
std::atomic<int> LogService::logLevelConsole{2};

namespace {
QMutex userMutex; // stamped from worker threads too
QString userLogin;
std::atomic<int> storedSinceReset{0};
thread_local bool storing = false; // a failure while storing a log entry must not log again

// Entries logged while this thread's store is inside a write transaction: written after it, so
// that a log entry neither joins the caller's transaction (and vanishes with its rollback) nor
// dooms it by failing.
thread_local QList<AdminLog> waiting;

void store(const AdminLog &log) {
    storing = true;
    try {
        AdminLogLDAO::saveOrUpdateCountSync(LocalStoreService::get(), log);
        // A flood of entries: store only errors from now on and ask the cloud to log less.
        if (storedSinceReset.fetch_add(1) > 100) {
            storedSinceReset = 0;
            LogService::logLevel = LogService::Error;
            ApiParam::current().logLevel = 3;
        }
    } catch (const std::exception &error) {
        qCWarning(lcOrvane).noquote()
            << "The log entry could not be stored:" << QString::fromUtf8(error.what());
    }
    storing = false;
}

void storeWaiting() {
    while (!waiting.isEmpty() && LocalStoreService::isOpen())
        store(waiting.takeFirst());
    waiting.clear();
}

void add(LogRecord record) {
    if (!LocalStoreService::isOpen() || storing)
        return;
    try {
        record.created = DateTime::currentDateTime();
        AdminLog log;
        log.level = record.level;
        log.source = QStringLiteral("C");
        log.created = record.created;
        log.modified = record.created;
        const QString user = LogService::userId();
        log.createdBy = user;
        log.modifiedBy = user;
        log.message = record.message;
        log.stackTrace = record.stackTrace.value_or(QString());
        log.count = 1;
        log.isToSynchronize = true;
        Store &current = LocalStoreService::get();
        if (!current.inTransaction()) {
            store(log);
            return;
        }
        waiting.append(log);
        if (waiting.size() == 1)
            current.afterTransaction(storeWaiting);
    } catch (const std::exception &error) {
        qCWarning(lcOrvane).noquote()
            << "The log entry could not be stored:" << QString::fromUtf8(error.what());
    }
}
} // namespace

void LogService::resetFloodCount() {
    storedSinceReset = 0;
}

void LogService::setUserId(const QString &login) {
    QMutexLocker locker(&userMutex);
    userLogin = login;
}

QString LogService::userId() {
    QMutexLocker locker(&userMutex);
    return userLogin;
}

void LogService::verbose(const QString &message) {
    logAll(Verbose, logLevel, QStringLiteral("VER:") + message);
}
void LogService::info(const QString &message) {
    logAll(Info, logLevel, QStringLiteral("INF:") + message);
}
void LogService::warning(const QString &message) {
    logAll(Warning, logLevel, QStringLiteral("WRN:") + message);
}
void LogService::error(const QString &message) {
    logAll(Error, logLevel, QStringLiteral("ERR:") + message);
}
void LogService::exception(const QString &message, const std::optional<QString> &stackTrace) {
    logAll(Exception, logLevel, QStringLiteral("EXC:") + message, stackTrace);
}

void LogService::logAll(int level, int threshold, const QString &message,
                        const std::optional<QString> &stackTrace) {
    // The log is read in English, whatever language the window shows.
    const QString text = TS::english(message);
    if (level >= logLevelConsole) {
        if (level <= Verbose)
            qCDebug(lcOrvane).noquote() << text;
        else if (level <= Info)
            qCInfo(lcOrvane).noquote() << text;
        else if (level <= Warning)
            qCWarning(lcOrvane).noquote() << text;
        else
            qCCritical(lcOrvane).noquote() << text;
    }
    if (level >= threshold)
        add(LogRecord{{}, level, text, stackTrace, {}});
}
