#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects every line of the developer log while it lives (all levels, verbose included) instead
// of printing them, so a test can read what the client logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // The lines that start with `prefix` ("INF:http", "ERR:"…).
    QStringList linesStartingWith(const QString &prefix) const;
    bool contains(const QString &text) const; // anywhere in any line
    void clear();

private:
    QtMessageHandler m_previous;
    int m_previousConsoleLevel;
};
