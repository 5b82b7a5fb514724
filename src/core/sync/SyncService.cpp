/*
 * Decides whether an import or export may start now, and starts it in a worker. Both pass
 * mayTryNow, look again whether the store is open, take the directory lock, check the journal for
 * running entries, then save an entry and spawn a SyncRun that carries the lock. An export with
 * nothing to send becomes an import; one that starts asks for an import right behind it. Requests
 * can overlap at their waits and share the refusal reason and the handover count, so these
 * describe the service, not a single call.
 */
#include "SyncService.h"

#include "ExportRetry.h"
#include "ExportRun.h"
#include "RunDetached.h"
#include "SyncRun.h"
#include "base/TS.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "cloud/SessionRefusal.h"
#include "local/AdminLogLDAO.h"
#include "local/ApiSettings.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"
#include "store/RunLock.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>

namespace {
// Why an import's worker failed, in its entry.
void importFailed(SyncRun &run, const std::exception &error) {
    LogService::exception(QString::fromUtf8(error.what()));
    run.entry().errorMessage = InternetService::exceptionErrorMessage(error);
}

// Why the export's worker failed, in its entry; a failure to reach the cloud is tried again later.
void exportFailed(SyncRun &run, const std::exception &error) {
    Synchronization &entry = run.entry();
    ImportRun::recordFailure(entry, InternetService::exceptionErrorMessage(error));
    // Set but not cleared here: TableExport may have set the flag from the original error and then
    // thrown a bare Failure, so assigning this result could lose it.
    if (InternetService::isTransient(error))
        entry.transientFailure = true;
    ExportRetry::reportEnded(false, entry.transientFailure);
}

// The export's body; `run` is the worker's, which awaits it to its end.
QCoro::Task<> exportAndReport(SyncRun &run, bool isTransaction) {
    // When this throws, the success report is skipped and exportFailed reports the end instead.
    co_await ExportRun::exportTables(run.store(), run.apiParam(), run.entry(), isTransaction);
    ExportRetry::reportEnded(true, false);
}
} // namespace

SyncService &SyncService::instance() {
    static SyncService *service = new SyncService();
    return *service;
}

SyncService::SyncService() {
    // Whichever thread makes the first instance() call, the object ends up on the application's
    // thread. The application object must exist by then, as it is dereferenced here.
    moveToThread(QCoreApplication::instance()->thread());
    ExportRetry &retry = ExportRetry::instance();
    // A retry runs without force and without transaction, whatever the first call had.
    retry.setRetry([] { runDetached(SyncService::instance().exportAll()); });
    connect(&SessionRefusal::instance(), &SessionRefusal::refused, this, [this] {
        // Nothing is tried again with a token the cloud refuses: the retry waits for the sign-in.
        ExportRetry::instance().cancel();
        emit signInNeeded();
    });
}

bool SyncService::waitsForSignIn() const {
    return SessionRefusal::instance().isRefused();
}

void SyncService::signedInAgain() {
    if (waitsForSignIn())
        return;
    LogService::info(QStringLiteral("-> signed in again: synchronizing what waited"));
    emit signedIn();
    // The refused run was allowed to start; what resumes it is allowed the same way.
    ++m_handovers;
    // Counted before the call, because a QCoro task runs at once up to its first wait and could
    // even end inside runDetached. The count comes down after a logged failure too.
    runDetached(exportAll(m_lastAllowedByForce), [] { --SyncService::instance().m_handovers; });
}

ExportRetry &SyncService::retry() {
    return ExportRetry::instance();
}

ApiParam SyncService::runParameters(Store &store) {
    // This changes the calling thread's own parameters as well; the run then gets a copy with the
    // same limits.
    ApiParam::current().limits = ApiSettings::read(store);
    return ApiParam::current();
}

QCoro::Task<bool> SyncService::mayTryNow(bool isForce, ApiParam apiParam) {
    // Reset for each request. A request dropped later because the store was closed sets no reason
    // of its own.
    m_refusal = Refusal::none;
    // Force overrides only the switched-off setting; the sign-in and reachability checks still
    // apply.
    const bool allowed =
        isForce || SettingsService::getSettingSync(QStringLiteral("synchronize_enabled"), true).toBool();
    if (!allowed) {
        LogService::info(QStringLiteral("-> synchronize is not enabled"));
        m_refusal = Refusal::notEnabled;
        co_return false;
    }
    if (waitsForSignIn()) {
        LogService::info(QStringLiteral("-> waiting for a new sign-in"));
        m_refusal = Refusal::signInNeeded;
        // Asked for by someone (a button, orvane-sync): ask them for the password again.
        if (isForce)
            emit signInNeeded();
        co_return false;
    }
    // The one check that waits on the network comes last. Other code runs meanwhile, so callers
    // must look at the store again afterwards.
    if (!co_await InternetService::isApiAvailable(apiParam)) {
        LogService::warning(QStringLiteral("-> API is not reachable"));
        m_refusal = Refusal::apiNotReachable;
        co_return false;
    }
    // Kept only when all checks here have passed. Example: a forced export gets through and its
    // token is refused while it runs; an unforced request after that stops at the sign-in check,
    // so this stays true and signedInAgain resumes with force.
    m_lastAllowedByForce = isForce;
    co_return true;
}

// An import is judged by the window the caller worked out from its table list, an export by the
// default one. The first match sets the refusal and ends the check.
bool SyncService::noRunGoingOn(qint64 importWindow) {
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::export_)) {
        LogService::warning(QStringLiteral("-> export is running, try again later"));
        m_refusal = Refusal::runningHere;
        return false;
    }
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::import, importWindow)) {
        LogService::warning(QStringLiteral("-> import is running, try again later"));
        m_refusal = Refusal::runningHere;
        return false;
    }
    return true;
}

std::shared_ptr<RunLock> SyncService::takeRunLock(Store &store) {
    bool fresh = false;
    std::shared_ptr<RunLock> lease = RunLock::acquire(store.directory(), &fresh);
    if (!lease) {
        LogService::warning(QStringLiteral("-> another program is running an import or export in ") +
                            store.directory());
        m_refusal = Refusal::otherProcess;
        return nullptr;
    }
    // Only a fresh hold may end open entries: when this process already had the lock, they can
    // belong to its own live runs. A count of 0 logs nothing.
    if (fresh) {
        if (const int aborted = SynchronizationLDAO::abortInterruptedSync(store))
            LogService::warning(QStringLiteral("-> ") + QString::number(aborted) +
                                QStringLiteral(" run(s) of a program that has ended marked aborted"));
    }
    return lease;
}

QCoro::Task<std::optional<Synchronization>> SyncService::importAll(bool isForce) {
    if (!co_await mayTryNow(isForce, ApiParam::current()))
        co_return std::nullopt;
    // The store may have been closed (logout) while the probe waited on the network; from here
    // on this run keeps its connection alive whatever a sign-out does.
    if (!LocalStoreService::isOpen())
        co_return std::nullopt;
    const std::shared_ptr<Store> store = LocalStoreService::getShared();
    // From the owner lock to the saved journal entry nothing waits: no other run, of this
    // program or another, can slip in between.
    std::shared_ptr<RunLock> lease = takeRunLock(*store);
    if (!lease)
        co_return std::nullopt;
    const ApiParam apiParam = runParameters(*store);
    // Decided before the store is cleared and refilled below, since the background run needs the
    // same answer later.
    const bool isInitial = store->collection<AdminCompany>().isEmpty();
    // One list shared by both workers of an initial import: what the first changes, the second
    // sees. They do not overlap, as the first is awaited.
    const auto tables = std::make_shared<QList<TableToImport>>(ImportRun::listTables(*store, isInitial));
    ImportRun::loadAgainLostSecrets(*store, *tables);
    // A refusal here also gives back the lock share, which is local until it moves into the run.
    if (!noRunGoingOn(ImportRun::maxDurationSeconds(*store, *tables)))
        co_return std::nullopt;

    if (isInitial) {
        // The foreground part has a journal entry of its own, so a complete initial import leaves
        // two.
        const auto entry = std::make_shared<Synchronization>(SynchronizationLDAO::newImport());
        // Carries the failure out of the catch handler, where co_await is not allowed; `saved`
        // below does the same.
        bool failed = false;
        try {
            // Edits not yet exported stay: the load finds them and leaves them for the export.
            store->clearAll(true);
            AdminLogLDAO::forgetStoreState();
            for (const TableToImport &table : std::as_const(*tables))
                if (!table.importFirst)
                    SettingsService::saveSettingInWorkerSync(
                        *store, BaseDAO::keyIsInitialImport(table.tableLastSync.tableName), true);
            SynchronizationLDAO::saveSync(*store, *entry);
            co_await importFirstInWorker(apiParam, tables, entry);
        } catch (const std::exception &error) {
            entry->errorMessage = InternetService::exceptionErrorMessage(error);
            failed = true;
        }
        if (failed) {
            co_await SyncRun::endFailedQuietly(*store, *entry);
            co_return *entry;
        }
    }

    // Saved before the worker starts, so that an export asked for meanwhile sees it running.
    Synchronization entry = SynchronizationLDAO::newImport();
    bool saved = true;
    try {
        SynchronizationLDAO::saveSync(*store, entry);
    } catch (const std::exception &error) {
        entry.errorMessage = InternetService::exceptionErrorMessage(error);
        saved = false;
    }
    if (!saved) {
        co_await SyncRun::endFailedQuietly(*store, entry);
        co_return entry;
    }
    // The run takes a copy of the entry, so the one returned shows the state at the start and does
    // not follow the worker. The lock share moves along and outlasts this call.
    auto run = std::make_shared<SyncRun>(QStringLiteral("import"), apiParam, entry, std::move(lease));
    SyncRun::Body body = [isInitial, tables](SyncRun &running) {
        // For an initial import the three flags are false, true, true, because the first tables
        // have had their turn; otherwise they are true, true, false and one worker handles both
        // groups.
        return ImportRun::importFiles(running.store(), running.apiParam(), !isInitial, true, isInitial,
                                      *tables, running.entry());
    };
    SyncRun::spawn(std::move(run), std::move(body), &importFailed);
    co_return entry;
}

QCoro::Task<> SyncService::importFirstInWorker(ApiParam apiParam,
                                               std::shared_ptr<QList<TableToImport>> tables,
                                               std::shared_ptr<Synchronization> entry) {
    // Gets no lock share: importAll holds it while it awaits this worker and passes it to the
    // background run afterwards.
    const auto run = std::make_shared<SyncRun>(QStringLiteral("first import"), apiParam, *entry);
    SyncRun::Body body = [tables](SyncRun &running) {
        return ImportRun::importFiles(running.store(), running.apiParam(), true, false, true, *tables,
                                      running.entry());
    };
    // `run` is copied, not moved, because its entry is read below. That is sound only after the
    // future has finished, as the worker writes to it until then.
    QFuture<void> ended = SyncRun::runInWorker(run, std::move(body), &importFailed);
    co_await ended;
    *entry = run->entry();
}

QCoro::Task<std::optional<Synchronization>> SyncService::exportAll(bool isForce, bool isTransaction) {
    // This call takes the place of a pending retry; the postponements below arm a new one.
    ExportRetry::instance().cancel();
    LogService::info(QString());
    LogService::info(QStringLiteral("export all, transaction = ") +
                     (isTransaction ? QStringLiteral("true") : QStringLiteral("false")));
    if (!co_await mayTryNow(isForce, ApiParam::current())) {
        // Of the refusals in mayTryNow only this one is reported to the retry; a switched-off
        // setting or a missing sign-in is not.
        if (m_refusal == Refusal::apiNotReachable)
            ExportRetry::reportUnreachable();
        co_return std::nullopt;
    }
    if (!LocalStoreService::isOpen()) // logged out while the probe waited
        co_return std::nullopt;
    const std::shared_ptr<Store> store = LocalStoreService::getShared();
    std::shared_ptr<RunLock> lease = takeRunLock(*store);
    if (!lease) {
        LogService::warning(QStringLiteral("-> trying again in 30 seconds"));
        ExportRetry::instance().retryIn(30);
        co_return std::nullopt;
    }
    // Unlike noRunGoingOn, these two checks also arm the retry: 10 seconds behind an export, 30
    // behind an import.
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::export_)) {
        LogService::warning(QStringLiteral("-> export is running, trying again in 10 seconds"));
        m_refusal = Refusal::runningHere;
        ExportRetry::instance().retryIn(10);
        co_return std::nullopt;
    }
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::import)) {
        LogService::warning(QStringLiteral("-> import is running, trying again in 30 seconds"));
        m_refusal = Refusal::runningHere;
        ExportRetry::instance().retryIn(30);
        co_return std::nullopt;
    }

    Synchronization entry = ExportRun::announce(*store);
    if (entry.tables.isEmpty()) {
        LogService::info(QStringLiteral("-> nothing to export"));
        // Awaited, so that the caller gets the import's result. importAll repeats all its checks
        // while this call still holds its lock share.
        co_return co_await importAll(isForce);
    }

    SynchronizationLDAO::saveSync(*store, entry);
    auto run =
        std::make_shared<SyncRun>(QStringLiteral("export"), runParameters(*store), entry, std::move(lease));
    // The lambda is no coroutine itself: it passes the flag by value into exportAndReport, whose
    // frame keeps it across the waits.
    SyncRun::Body body = [isTransaction](SyncRun &running) {
        return exportAndReport(running, isTransaction);
    };
    SyncRun::spawn(std::move(run), std::move(body), &exportFailed);
    // Handed over without waiting; while the export's entry is fresh this import is refused.
    ++m_handovers;
    // The import writes to the same m_refusal, so after an export that did start, lastRefusal can
    // give the import's reason, such as runningHere.
    runDetached(importAll(isForce), [] { --SyncService::instance().m_handovers; });
    co_return entry;
}
