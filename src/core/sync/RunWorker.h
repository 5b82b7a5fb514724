#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <exception>
#include <functional>
#include <memory>

class RunLock;
class Store;

// How an import or export starts its worker, one way for all of them: the worker takes the
// starting thread's API parameters and log level (and changes only its own), opens its own store
// connection, runs the work on the run's journal entry, and ends that entry as failed when the work
// throws. A run that owns the data directory's lock holds it until its entry has ended.
class RunWorker {
public:
    // Everything the worker is handed, by value.
    struct Start {
        ApiParam apiParam;
        Synchronization entry; // already saved, status starting
        int logLevel = 5;
        std::shared_ptr<RunLock> lease; // this process's hold on the data directory, or none
    };
    // A start with this thread's log level.
    static Start startOf(ApiParam apiParam, Synchronization entry, std::shared_ptr<RunLock> lease = nullptr);

    // The run itself. `store` and `entry` belong to the worker's run, which awaits the work to its end.
    using Work = std::function<QCoro::Task<>(Store &store, Synchronization &entry)>;
    // Says in the entry why the work failed, before the entry is ended as failed.
    using Failed = std::function<void(Synchronization &entry, const std::exception &error)>;

    // Starts the run in a worker of its own and leaves it.
    static void spawn(const QString &name, Start start, Work work, Failed failed);
    // Starts the run in a worker; the future finishes once the worker has ended, `start->entry`
    // then holds how the run ended.
    static QFuture<void> runInWorker(const QString &name, std::shared_ptr<Start> start, Work work,
                                     Failed failed);

private:
    static QCoro::Task<> run(std::shared_ptr<Start> start, Work work, Failed failed);
};
