#pragma once

#include <QObject>
#include <QTimer>

class Store;

// Edits waiting for export reach the cloud by themselves while a session is on. An export that
// could not reach the cloud (not reachable, an answer of 5xx, 408 or 429, a time-out or a broken
// connection) is tried again after "export_retry_seconds" (10), then twice as long after each
// failure up to "export_retry_max_seconds" (300), as long as edits wait; a success starts again
// from the shortest delay. When the platform tells that the network is back, the retry runs at
// once. A record the cloud refused (any other answer) is not tried again: the journal shows why,
// and the next save or manual export sends it.
class ExportRetry : public QObject {
    Q_OBJECT
public:
    // Loads the platform's network backend ahead of the first start (a plugin and a bus connection:
    // several milliseconds of the caller's thread), so that a sign-in does not wait for it.
    static void prepare();
    // Lives on the thread that first asks for it: the user-interface thread.
    static ExportRetry &instance();

    // After a sign-in, and at sign-out (which also drops a pending retry).
    void start();
    void stop();
    bool isActive() const { return m_active; }
    // The delay of the pending retry in seconds; 0 when none is pending.
    int pendingSeconds() const { return m_timer.isActive() ? m_timer.interval() / 1000 : 0; }

    // What an export came to; callable from any thread.
    static void reportUnreachable();
    static void reportEnded(bool succeeded, bool transient);

    // Records of every exported collection still marked for export.
    static qint64 waitingEdits(Store &store);

signals:
    void scheduled(int seconds);

private:
    ExportRetry();
    void failed();
    void succeeded();
    void retryNow();
    void watchNetwork();

    QTimer m_timer;
    int m_failures = 0;
    bool m_active = false;
};
