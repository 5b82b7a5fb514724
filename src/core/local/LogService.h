#pragma once

#include <QLoggingCategory>
#include <QString>
#include <atomic>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcOrvane)

// The application log: every message goes to the developer log (Qt logging, category "orvane")
// from logLevelConsole on, and into the local store's AdminLog collection from logLevel on.
class LogService {
public:
    enum Level { Verbose = 1, Info = 2, Warning = 4, Error = 5, Exception = 6 };

    static std::atomic<int> logLevel;        // lowest level stored; 5 at start
    static std::atomic<int> logLevelConsole; // lowest level written to the developer log; 2

    // The login stamped on stored entries: the signed-in user's, "" when nobody is signed in.
    static void setUserId(const QString &login);
    static QString userId();

    // Whether a message of that level goes anywhere: a costly text is then worth building.
    static bool isLogged(int level) { return level >= logLevelConsole || level >= logLevel; }

    static void verbose(const QString &message);
    static void info(const QString &message);
    static void warning(const QString &message);
    static void error(const QString &message);
    static void exception(const QString &message, const std::optional<QString> &stackTrace = {});

    // A new session starts counting a flood afresh.
    static void resetFloodCount();

    static void logAll(int level, int threshold, const QString &text,
                       const std::optional<QString> &stackTrace = {});
};
