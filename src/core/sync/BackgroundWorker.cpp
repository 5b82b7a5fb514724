#include "BackgroundWorker.h"

#include "base/TaskWait.h"
#include "local/LogService.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>

namespace {
std::atomic<int> running{0};
}

BackgroundWorker::BackgroundWorker(Body body) : m_body(std::move(body)) {}

BackgroundWorker *BackgroundWorker::spawn(const QString &name, Body body) {
    auto *worker = new BackgroundWorker(std::move(body));
    worker->setObjectName(name);
    ++running;
    connect(worker, &QThread::finished, worker, [worker] {
        --running;
        worker->deleteLater();
    });
    worker->start();
    return worker;
}

void BackgroundWorker::run() {
    try {
        waitForTask(m_body());
    } catch (const std::exception &error) {
        // A body reports its own failures; this only keeps a stray one from ending the process.
        LogService::exception(objectName() + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    waitForTask(LocalStoreService::close());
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
