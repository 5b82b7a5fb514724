/*
 * Carries one import or export through a background worker, up to its ended journal entry. The
 * constructor captures the log level of the thread that builds the run; spawn and runInWorker pass
 * the shared run to execute, which installs its settings, opens its connection and awaits the
 * body. The shared pointer in execute keeps entry, connection and lock share alive until then. On
 * an exception the reason is written first, then the entry is ended as failed.
 */
#include "SyncRun.h"

#include "BackgroundWorker.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"
#include "store/RunLock.h"
#include "store/StoreError.h"

SyncRun::SyncRun(QString name, ApiParam apiParam, Synchronization entry, std::shared_ptr<RunLock> lease)
    : m_name(std::move(name)), m_apiParam(std::move(apiParam)), m_entry(std::move(entry)),
      m_logLevel(LogService::logLevel), m_lease(std::move(lease)) {}

SyncRun::~SyncRun() = default;

Store &SyncRun::store() {
    if (!m_store)
        throw StoreError(QStringLiteral("The run has no store connection yet"));
    return *m_store;
}

void SyncRun::spawn(std::shared_ptr<SyncRun> run, Body body, Failed failed) {
    // Copied first, because the capture below moves `run` away and C++ does not fix the order in
    // which call arguments are evaluated.
    const QString name = run->name();
    BackgroundWorker::spawn(name, [run = std::move(run), body = std::move(body),
                                   failed = std::move(failed)]() { return execute(run, body, failed); });
}

QFuture<void> SyncRun::runInWorker(std::shared_ptr<SyncRun> run, Body body, Failed failed) {
    const QString name = run->name();
    return BackgroundWorker::runInWorker(
        name, [run = std::move(run), body = std::move(body), failed = std::move(failed)]() {
            return execute(run, body, failed);
        });
}

QCoro::Task<> SyncRun::execute(std::shared_ptr<SyncRun> run, Body body, Failed failed) {
    LogService::logLevel = run->m_logLevel;
    // Whatever this thread calls asks the cloud with the run's parameters.
    ApiParam::current() = run->m_apiParam;
    // Turns true only once the connection is open and held. When either step throws, the entry is
    // marked failed in memory only, with no journal write.
    bool opened = false;
    try {
        // The thread's connection too: the log of this thread writes where the run does.
        run->m_store = LocalStoreService::openNewSync();
        LocalStoreService::hold(run->m_store);
        opened = true;
        auto working = body(*run);
        co_await std::move(working);
        co_return;
    } catch (const std::exception &error) {
        failed(*run, error);
    }
    if (opened)
        co_await endFailedQuietly(*run->m_store, run->m_entry);
    else
        run->m_entry.status = SynchronizationStatus::failed;
}

QCoro::Task<> SyncRun::endFailedQuietly(Store &store, Synchronization &entry) {
    entry.status = SynchronizationStatus::failed; // so even when the store cannot record it
    try {
        co_await SynchronizationLDAO::end(store, entry, SynchronizationStatus::failed);
    } catch (const std::exception &error) {
        LogService::exception(QString::fromUtf8(error.what()));
    }
}
