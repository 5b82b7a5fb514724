#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// The one pending retry of the export, on the user-interface thread (owned by SyncService): at
// most one is ever pending, and scheduling one replaces the other.
//
// Two things schedule it. An export refused because a run goes on is tried again after 10 or 30 s
// (retryIn). While a session is on (start), an export that could not reach the cloud (not
// reachable, an answer of 5xx, 408 or 429, a time-out or a broken connection) is tried again after
// "export_retry_seconds" (10), then twice as long after each failure up to
// "export_retry_max_seconds" (300), as long as edits wait; a success starts again from the
// shortest delay. When the platform tells that the network is back, the retry comes sooner, but
// never sooner than "export_retry_seconds" after the last try: a network that comes and goes
// does not bypass the back-off. A record the cloud refused (any other answer) is not tried again:
// the journal shows why, and the next save or manual export sends it.
class ExportRetry : public QObject {
    Q_OBJECT
public:
    // Loads the platform's network backend ahead of the first start (a plugin and a bus connection:
    // several milliseconds of the caller's thread), so that a sign-in does not wait for it.
    static void prepare();
    // SyncService's.
    static ExportRetry &instance();

    // What a retry runs (an export without force); set by SyncService.
    void setRetry(std::function<void()> retry) { m_retry = std::move(retry); }

    // After a sign-in, and at sign-out (which also drops a pending retry).
    void start();
    void stop();
    bool isActive() const { return m_active; }
    // The delay of the pending retry in seconds; 0 when none is pending.
    int pendingSeconds() const { return m_timer.isActive() ? m_pendingSeconds : 0; }
    void cancel();
    // Tries again in that many seconds, whatever was pending (a run was in the way).
    void retryIn(int seconds);

    // What an export came to; callable from any thread.
    static void reportUnreachable();
    static void reportEnded(bool succeeded, bool transient);

    // The platform says the network is back (public for the tests).
    void networkBack();

    // The longest delay there is, whatever the settings say: a day.
    static constexpr qint64 kLongestSeconds = qint64(24) * 60 * 60;

signals:
    void scheduled(int seconds);

private:
    ExportRetry();
    void failed();
    void succeeded();
    void retryNow();
    void watchNetwork();
    int shortestSeconds() const;
    void schedule(qint64 seconds);

    QTimer m_timer;
    QElapsedTimer m_lastTry; // since the last retry or failure reported
    std::function<void()> m_retry;
    int m_pendingSeconds = 0;
    int m_failures = 0;
    bool m_active = false;
};
