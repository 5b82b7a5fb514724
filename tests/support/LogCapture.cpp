/*
 * Swaps in a Qt message handler that appends each message to one list shared by the whole process,
 * behind a mutex because Qt may call the handler on any thread. The constructor empties the list,
 * raises the console level and installs the handler; the destructor puts handler and level back.
 */
#include "LogCapture.h"

#include "local/LogService.h"

#include <QMutex>

namespace {
QMutex mutex;
QStringList captured;

void capture(QtMsgType, const QMessageLogContext &, const QString &message) {
    QMutexLocker locker(&mutex);
    captured.append(message);
}
} // namespace

LogCapture::LogCapture() : m_previousConsoleLevel(LogService::logLevelConsole) {
    clear();
    LogService::logLevelConsole = LogService::Verbose;
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    LogService::logLevelConsole = m_previousConsoleLevel;
}

QStringList LogCapture::lines() const {
    QMutexLocker locker(&mutex);
    // The copy is made under the lock, so callers walk it without holding the mutex.
    return captured;
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const {
    QStringList result;
    for (const QString &line : lines())
        if (line.startsWith(prefix))
            result.append(line);
    return result;
}

bool LogCapture::contains(const QString &text) const {
    for (const QString &line : lines())
        if (line.contains(text))
            return true;
    return false;
}

void LogCapture::clear() {
    QMutexLocker locker(&mutex);
    captured.clear();
}
