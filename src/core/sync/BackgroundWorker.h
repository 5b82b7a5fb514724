#pragma once

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QThread>
#include <functional>

// A background worker: a thread with its own event loop that runs one coroutine and ends with
// it. Whatever the body needs it must take by value (its own store connection, its own copy of
// the API parameters); the user-interface thread never waits on it.
class BackgroundWorker : public QThread {
    Q_OBJECT
public:
    using Body = std::function<QCoro::Task<>()>;

    // Starts `body` in a new worker; the worker deletes itself when the body has ended.
    static BackgroundWorker *spawn(const QString &name, Body body);
    // Starts `body` in a new worker; the future finishes once it has ended (its store connection
    // closed). Awaited (QCoro), it lets the caller's thread go on with its events meanwhile: for
    // work the caller needs done before it goes on, too long for the user-interface thread.
    static QFuture<void> runInWorker(const QString &name, Body body);
    // Waits until every worker of the process has ended (application exit, tests).
    static bool waitForAll(int timeoutMs = 60000);
    static int runningCount();

protected:
    void run() override;

private:
    explicit BackgroundWorker(Body body);
    static BackgroundWorker *launch(const QString &name, Body body, std::function<void()> ended);
    Body m_body;
    std::function<void()> m_ended; // in the worker, once everything is over
};
