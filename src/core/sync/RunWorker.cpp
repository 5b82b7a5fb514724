/*
 * Runs a piece of work in a background worker together with the journal entry that records it.
 * startOf packs the starting thread's settings, spawn and runInWorker both hand that pack to run,
 * and run installs them, opens the store and awaits the work. After spawn only the run keeps the
 * pack; with runInWorker the caller shares it and may read the entry once the future has finished.
 */
#include "RunWorker.h"

#include "BackgroundWorker.h"
#include "LocalStoreImport.h"
#include "local/LogService.h"
#include "local/RunLock.h"
#include "store/LocalStoreService.h"

RunWorker::Start RunWorker::startOf(ApiParam apiParam, Synchronization entry,
                                    std::shared_ptr<RunLock> lease) {
    return Start{std::move(apiParam), std::move(entry), LogService::logLevel, std::move(lease)};
}

void RunWorker::spawn(const QString &name, Start start, Work work, Failed failed) {
    // Moved into the run when the worker calls the body, so that the lease goes with the run.
    auto shared = std::make_shared<Start>(std::move(start));
    BackgroundWorker::spawn(name, [shared, work, failed]() mutable {
        return run(std::move(shared), std::move(work), std::move(failed));
    });
}

QFuture<void> RunWorker::runInWorker(const QString &name, std::shared_ptr<Start> start, Work work,
                                     Failed failed) {
    return BackgroundWorker::runInWorker(name, [start, work, failed]() mutable {
        return run(std::move(start), std::move(work), std::move(failed));
    });
}

QCoro::Task<> RunWorker::run(std::shared_ptr<Start> start, Work work, Failed failed) {
    LogService::logLevel = start->logLevel;
    ApiParam::current() = start->apiParam;
    Synchronization &entry = start->entry;
    Store *store = nullptr;
    try {
        store = co_await LocalStoreService::open();
        auto running = work(*store, entry);
        co_await std::move(running);
        co_return;
    } catch (const std::exception &error) {
        // C++ allows no co_await in a catch handler, so only the reason is recorded here and the
        // entry is ended after the block.
        failed(entry, error);
    }
    if (store)
        co_await LocalStoreImport::endFailedQuietly(*store, entry);
    else
        entry.status = SynchronizationStatus::failed;
}
