#include "BackgroundWorker.h"

#include "base/TaskWait.h"
#include "cloud/HttpConnectionPool.h"
#include "local/LogService.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPromise>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
std::atomic<int> running{0};
}

BackgroundWorker::BackgroundWorker(Body body) : m_body(std::move(body)) {}

BackgroundWorker *BackgroundWorker::spawn(const QString &name, Body body) {
    return launch(name, std::move(body), {});
}

BackgroundWorker *BackgroundWorker::launch(const QString &name, Body body, std::function<void()> ended) {
    auto *worker = new BackgroundWorker(std::move(body));
    worker->setObjectName(name);
    worker->m_ended = std::move(ended);
    ++running;
    connect(worker, &QThread::finished, worker, [worker] {
        --running;
        worker->deleteLater();
    });
    worker->start();
    return worker;
}

QFuture<void> BackgroundWorker::runInWorker(const QString &name, Body body) {
    // A future rather than a signal: it cannot be missed when the worker ends before the caller
    // has started waiting.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> ended = promise->future();
    promise->start();
    launch(name, std::move(body), [promise] { promise->finish(); });
    return ended;
}

void BackgroundWorker::run() {
    try {
        waitForTask(m_body());
    } catch (const std::exception &error) {
        // A body reports its own failures; this only keeps a stray one from ending the process.
        LogService::exception(objectName() + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    waitForTask(LocalStoreService::close());
    HttpConnectionPool::closeAll(); // sockets belong to this thread
#ifdef __GLIBC__
    // A run frees hundreds of megabytes in bits the allocator would keep for the process's
    // whole life: they go back to the system.
    malloc_trim(0);
#endif
    if (m_ended)
        m_ended();
}

bool BackgroundWorker::waitForAll(int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (running.load() > 0) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    // Let the finished workers' deleteLater run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

int BackgroundWorker::runningCount() {
    return running.load();
}
