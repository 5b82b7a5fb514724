/*
 * Decides whether an import may start, then runs it table by table and keeps the journal and the
 * saved positions in step. importAll goes through the checks, the store's run lock and the table
 * list, saves a journal entry and hands the work to a background worker. On a store without
 * companies it first clears the store and waits for a worker that loads only the tables marked
 * importFirst. Both workers run _importFiles, which asks the cloud for counts through getSyncInfo,
 * imports the selected tables and saves each one's position for the next run. Why a start was
 * refused is kept per thread for lastRefusal, which the export reads too.
 */
#include "LocalStoreImport.h"

#include "RunWorker.h"
#include "base/TS.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "cloud/TableLastSyncLDAO.h"
#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "local/RunLock.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"

#include <QCoro/QCoroFuture>

namespace {
// The table goes by two names: collection in the store, tableName in the cloud's answers, the
// settings keys and the journal. Taking both from the same DAO keeps them matched.
template <class DAO> TableToImport tableOf(bool importFirst) {
    TableToImport table;
    table.importFirst = importFirst;
    table.collection = DAO::Record::collection;
    table.importFunction = &DAO::importInStore;
    table.tableLastSync.tableName = DAO::tableName();
    return table;
}

// With (true, true) all nine tables are selected, with (true, false) only the resellers, with
// (false, true) the eight others.
bool isSelected(const TableToImport &table, bool withFirst, bool withOthers) {
    return (withFirst && table.importFirst) || (withOthers && !table.importFirst);
}

QString failureText(const std::exception &error) {
    return InternetService::exceptionErrorMessage(error);
}

// Why an import's worker failed, in its entry.
void noteFailure(Synchronization &entry, const std::exception &error) {
    LogService::exception(QString::fromUtf8(error.what()));
    entry.errorMessage = failureText(error);
}

// One value per thread: it has to be read on the thread where the refused call ran, and before the
// next _mayTryNow there, which resets it.
thread_local LocalStoreImport::Refusal refusal = LocalStoreImport::Refusal::none;
} // namespace

LocalStoreImport::Refusal LocalStoreImport::lastRefusal() {
    return refusal;
}

void LocalStoreImport::_setRefusal(Refusal why) {
    refusal = why;
}

// Returns null, with the refusal set, when another program holds the store. The caller must keep
// the lease for as long as its run lasts, or pass it on to the worker.
std::shared_ptr<RunLock> LocalStoreImport::_takeRunLock(Store &store) {
    bool fresh = false;
    std::shared_ptr<RunLock> lease = RunLock::acquire(store.directory(), &fresh);
    if (!lease) {
        LogService::warning(QStringLiteral("-> another program is running an import or export in ") +
                            store.directory());
        _setRefusal(Refusal::otherProcess);
        return nullptr;
    }
    // Entries are marked aborted only under a fresh lock. With a lock that is not fresh, a running
    // entry may belong to a run of this program, which the journal checks made afterwards have to
    // find.
    if (fresh) {
        if (const int aborted = SynchronizationLDAO::abortInterruptedSync(store))
            LogService::warning(QStringLiteral("-> ") + QString::number(aborted) +
                                QStringLiteral(" run(s) of a program that has ended marked aborted"));
    }
    return lease;
}

// The last step of a failed run: an exception while writing the journal is logged and goes no
// further, so callers can await this without handling a second failure.
QCoro::Task<> LocalStoreImport::endFailedQuietly(Store &store, Synchronization &entry) {
    entry.status = SynchronizationStatus::failed; // so even when the store cannot record it
    try {
        co_await SynchronizationLDAO::end(store, entry, SynchronizationStatus::failed);
    } catch (const std::exception &error) {
        LogService::exception(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<QList<TableToImport>> LocalStoreImport::_listTables(bool isInitial) {
    // Only the resellers are waited for at the first sign-in: the companies come first in the
    // background, where a large customer base no longer keeps the administrator on the login
    // screen; their lists fill as the pages arrive.
    QList<TableToImport> tables{
        tableOf<AdminResellerDAO>(true),      tableOf<AdminCompanyDAO>(false),
        tableOf<AdminServerDAO>(false),       tableOf<AdminUserDAO>(false),
        tableOf<AdminUserDatabaseDAO>(false), tableOf<AdminDatabaseDAO>(false),
        tableOf<AdminDeviceDAO>(false),       tableOf<AdminDatabaseTokenDAO>(false),
        tableOf<AdminStatisticsDAO>(false),
    };
    // The saved position says where the last import of the table stopped. For an initial import it
    // is not read and isUpdatedOnly is false, so the cloud is asked about the whole table.
    for (TableToImport &table : tables) {
        TableLastSync &position = table.tableLastSync;
        position.isUpdatedOnly = !isInitial;
        if (!isInitial) {
            const QString name = position.tableName;
            position.lastUpdate =
                SettingsService::getSettingSync(BaseDAO::keyLastModDate(name), QVariant()).value<DateTime>();
            position.changeTrackingVersion =
                SettingsService::getSettingSync(BaseDAO::keyLastChangeTrackingVersion(name), 0).toLongLong();
        }
    }
    co_return tables;
}

// One background table still flagged as in its initial import is enough for the longer window.
// Tables marked importFirst do not count.
qint64 LocalStoreImport::_getMaxDurationForImport(const QList<TableToImport> &tables) {
    for (const TableToImport &table : tables) {
        if (table.importFirst)
            continue;
        const QString key = BaseDAO::keyIsInitialImport(table.tableLastSync.tableName);
        if (SettingsService::getSettingSync(key, false).toBool())
            return SynchronizationLDAO::kAnyRunWindowSeconds;
    }
    return SynchronizationLDAO::kDefaultWindowSeconds;
}

// A forced run passes over the user's setting but still needs a reachable cloud. The setting is
// looked at first, so a run that is switched off does not wait on the network; when it was never
// saved it counts as on.
QCoro::Task<bool> LocalStoreImport::_mayTryNow(bool isForce, ApiParam apiParam) {
    _setRefusal(Refusal::none);
    const bool allowed =
        isForce || SettingsService::getSettingSync(QStringLiteral("synchronize_enabled"), true).toBool();
    if (!allowed) {
        LogService::info(QStringLiteral("-> synchronize is not enabled"));
        _setRefusal(Refusal::notEnabled);
        co_return false;
    }
    if (!co_await InternetService::isApiAvailable(apiParam)) {
        LogService::warning(QStringLiteral("-> API is not reachable"));
        _setRefusal(Refusal::apiNotReachable);
        co_return false;
    }
    co_return true;
}

// Reads only the journal and does not wait, so importAll can call it between taking the lock and
// saving its own entry. The window applies to imports alone; exports are judged by the default of
// the journal check.
bool LocalStoreImport::_noRunGoingOn(qint64 importWindow) {
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::export_)) {
        LogService::warning(QStringLiteral("-> export is running, try again later"));
        _setRefusal(Refusal::runningHere);
        return false;
    }
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::import, importWindow)) {
        LogService::warning(QStringLiteral("-> import is running, try again later"));
        _setRefusal(Refusal::runningHere);
        return false;
    }
    return true;
}

// Parameters are taken by value because the coroutine waits on the network and may outlast the
// caller's own variables.
QCoro::Task<bool> LocalStoreImport::_isSyncAllowed(bool isForce, ApiParam apiParam,
                                                   QList<TableToImport> tables) {
    const qint64 importWindow = _getMaxDurationForImport(tables); // read before the probe waits
    if (!co_await _mayTryNow(isForce, apiParam))
        co_return false;
    co_return _noRunGoingOn(importWindow);
}

// Gives nothing when refused, otherwise the journal entry, which is a failed one if the run could
// not be prepared. Only the first part of an initial import is waited for.
QCoro::Task<std::optional<Synchronization>> LocalStoreImport::importAll(bool isForce) {
    const ApiParam apiParam = ApiParam::current();
    if (!co_await _mayTryNow(isForce, apiParam))
        co_return std::nullopt;
    // The store may have been closed (logout) while the probe waited on the network; from here
    // on this run keeps its connection alive whatever a sign-out does.
    if (!LocalStoreService::isOpen())
        co_return std::nullopt;
    const std::shared_ptr<Store> store = LocalStoreService::getShared();
    // From the owner lock to the saved journal entry nothing waits: no other run, of this
    // program or another, can slip in between.
    std::shared_ptr<RunLock> lease = _takeRunLock(*store);
    if (!lease)
        co_return std::nullopt;
    // Companies belong to the background part, so a run that stopped after the resellers but
    // before the first company leaves this true, and the next run starts over as an initial one.
    const bool isInitial = store->collection<AdminCompany>().isEmpty();
    // _listTables is a coroutine but awaits nothing, so the stretch without waiting holds. A real
    // wait added there would break it.
    QList<TableToImport> tables = co_await _listTables(isInitial);
    // The flags are saved settings, so a refusal just below does not lose them.
    _loadAgainLostSecrets(*store, tables);
    if (!_noRunGoingOn(_getMaxDurationForImport(tables)))
        co_return std::nullopt;

    if (isInitial) {
        // The awaited part has a journal entry of its own; the background part gets another one
        // further down.
        Synchronization entry = SynchronizationLDAO::newImport();
        // C++ allows no co_await inside a catch handler, so the handler only notes the failure and
        // the entry is ended after it.
        bool failed = false;
        try {
            // Edits not yet exported stay: the load finds them and leaves them for the export.
            store->clearAll(true);
            AdminLogLDAO::forgetStoreState();
            // While its flag is set, getSyncInfo treats a table as in its initial import, even in
            // a later run that finds companies in the store and is no longer initial as a whole.
            for (const TableToImport &table : std::as_const(tables))
                if (!table.importFirst)
                    SettingsService::saveSettingInWorkerSync(
                        *store, BaseDAO::keyIsInitialImport(table.tableLastSync.tableName), true);
            SynchronizationLDAO::saveSync(*store, entry);
            co_await _importFirstInWorker(apiParam, tables, entry);
        } catch (const std::exception &error) {
            entry.errorMessage = failureText(error);
            failed = true;
        }
        if (failed) {
            co_await endFailedQuietly(*store, entry);
            co_return entry;
        }
    }

    // Saved before the worker starts, so that an export asked for meanwhile sees it running.
    Synchronization entry = SynchronizationLDAO::newImport();
    bool saved = true;
    try {
        SynchronizationLDAO::saveSync(*store, entry);
    } catch (const std::exception &error) {
        entry.errorMessage = failureText(error);
        saved = false;
    }
    if (!saved) {
        co_await endFailedQuietly(*store, entry);
        co_return entry;
    }
    // The work owns its copy of the tables, since this coroutine returns while the worker still
    // runs; mutable, because _importFiles writes the cloud's answers into the list. In an initial
    // run the first tables are already done and only the others are selected; otherwise all nine
    // are.
    RunWorker::Work work = [isInitial, apiParam, tables](Store &running, Synchronization &ran) mutable {
        return _importFiles(running, apiParam, !isInitial, true, isInitial, tables, ran);
    };
    // The lease moves along with the start data, so the lock is not released when this coroutine
    // returns.
    RunWorker::spawn(QStringLiteral("import"), RunWorker::startOf(apiParam, entry, std::move(lease)),
                     std::move(work), &noteFailure);
    // The entry as saved before the start: the worker's progress is not in it.
    co_return entry;
}

void LocalStoreImport::_loadAgainLostSecrets(Store &store, const QList<TableToImport> &tables) {
    const QStringList collections = store.collectionsToLoadAgain();
    if (collections.isEmpty())
        return;
    // Their records went with the key (the store kept only edits): the table is loaded whole.
    for (const TableToImport &table : tables)
        if (collections.contains(QLatin1String(table.collection)))
            SettingsService::saveSettingInWorkerSync(
                store, BaseDAO::keyIsInitialImport(table.tableLastSync.tableName), true);
    // Reached only when all flags are saved: if saving one throws, the store is not told that the
    // loading is taken care of.
    store.loadedAgain();
    // Told here, whoever opened the store first: the user learns why these tables come again.
    LogService::warning(TS::l(QStringLiteral("The key of the stored passwords, connection strings and "
                                             "tokens was not found: they are loaded again from the cloud")) +
                        QStringLiteral(" (") + collections.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

// Runs the first tables in a worker and waits for it. No lease is passed, as importAll holds it
// during the wait.
QCoro::Task<> LocalStoreImport::_importFirstInWorker(ApiParam apiParam, QList<TableToImport> &tables,
                                                     Synchronization &entry) {
    const auto start = std::make_shared<RunWorker::Start>(RunWorker::startOf(apiParam, entry));
    // The worker writes to shared copies, which the work itself keeps alive. The caller's tables
    // and entry are written only after the worker has ended, so two threads do not touch them at
    // once; if the wait throws, they stay as they were.
    const auto first = std::make_shared<QList<TableToImport>>(tables);
    RunWorker::Work work = [apiParam, first](Store &store, Synchronization &running) {
        return _importFiles(store, apiParam, true, false, true, *first, running);
    };
    QFuture<void> ended =
        RunWorker::runInWorker(QStringLiteral("first import"), start, std::move(work), &noteFailure);
    co_await ended;
    tables = *first;
    entry = start->entry;
}

// Asks for all selected tables in one call, then fills in each table's count and highest id and
// announces in the entry the tables that will be imported.
QCoro::Task<> LocalStoreImport::getSyncInfo(QList<TableToImport> &tables, bool withFirst, bool withOthers,
                                            bool isInitial, Store &store, ApiParam apiParam,
                                            Synchronization &entry) {
    QList<TableLastSync> wanted;
    for (const TableToImport &table : std::as_const(tables))
        if (isSelected(table, withFirst, withOthers))
            wanted.append(table.tableLastSync);
    const QList<TableLastSync> answers = co_await TableLastSyncLDAO::getList(wanted, apiParam);
    for (const TableLastSync &answer : answers) {
        for (TableToImport &table : tables) {
            if (table.tableLastSync.tableName != answer.tableName)
                continue;
            // Only the answer's values are copied. The saved date and version must stay, as
            // _importFiles imports from them and compares with them.
            table.tableLastSync.count = answer.count;
            table.tableLastSync.maxSqlId = answer.maxSqlId;
            // Tables marked importFirst keep false here even in an initial run, which lets
            // _importFiles save their date position at once.
            if (!table.importFirst)
                table.isInitialImport =
                    isInitial || SettingsService::getSettingInWorkerSync(
                                     store, BaseDAO::keyIsInitialImport(answer.tableName), false)
                                     .toBool();
            // A table in its initial import is announced even when empty. With a count of 0 in an
            // initial run, the companies are announced with 0 to sync, while the resellers are
            // left out.
            if (answer.count == 0 && !table.isInitialImport)
                continue;
            SyncTable announced;
            announced.tableName = answer.tableName;
            announced.countToSync = answer.count;
            entry.tables.append(announced);
        }
    }
}

QCoro::Task<> LocalStoreImport::_importFiles(Store &store, ApiParam apiParam, bool withFirst, bool withOthers,
                                             bool isInitial, QList<TableToImport> &tables,
                                             Synchronization &entry) {
    try {
        // Comes before the start, so that the entry already lists its tables when the journal
        // records it.
        co_await getSyncInfo(tables, withFirst, withOthers, isInitial, store, apiParam, entry);
        co_await SynchronizationLDAO::start(store, entry);
        // Read before any table is loaded: a change made in the cloud during the import gets a
        // later version than the one saved, so the next run still asks for it.
        const qint64 version = co_await TableLastSyncLDAO::getChangeTrackingCurrentVersion(apiParam);
        LogService::info(QStringLiteral("**** change tracking current version ") + QString::number(version));
        for (TableToImport &table : tables) {
            const TableLastSync &position = table.tableLastSync;
            // The same rule as in getSyncInfo, and the two must change together, or a table would
            // be imported without having been announced.
            if (!isSelected(table, withFirst, withOthers) || (position.count == 0 && !table.isInitialImport))
                continue;
            std::optional<LastModification> lastModification;
            // In an initial run it stays empty: there is no earlier position to import from.
            if (!isInitial)
                lastModification = LastModification{position.changeTrackingVersion, position.lastUpdate};
            const DateTime date = co_await table.importFunction(store, apiParam, entry, position.maxSqlId,
                                                                lastModification, position.filter);
            const QString name = position.tableName;
            const QString versionKey = BaseDAO::keyLastChangeTrackingVersion(name);
            // The date stays untouched while the table is in its initial import or when no valid
            // date came back; the version is saved in either case.
            if (!table.isInitialImport && date.isValid()) {
                // One millisecond past the newest record received: the next "[Modified] >" starts there.
                const DateTime next = date.addUsecs(1000);
                // The date position never moves back. With 10:00:00.500 saved and a newest record
                // of 10:00:00.400, next is .401: the date is kept and only the version is saved.
                if (position.lastUpdate.isValid() && next <= position.lastUpdate) {
                    SettingsService::saveSettingInWorkerSync(store, versionKey, version);
                    continue;
                }
                SettingsService::saveSettingInWorkerSync(store, BaseDAO::keyLastModDate(name),
                                                         QVariant::fromValue(next));
            }
            // Saved after each table, so when a later table fails, those already imported keep
            // their new positions.
            SettingsService::saveSettingInWorkerSync(store, versionKey, version);
        }
        co_await SynchronizationLDAO::end(store, entry, SynchronizationStatus::succeeded);
        co_return;
    } catch (const std::exception &error) {
        // The entry is ended after the handler, as nothing can be awaited in here. A failure while
        // recording the success ends up here too.
        recordFailure(entry, failureText(error));
    }
    co_await endFailedQuietly(store, entry);
}

void LocalStoreImport::recordFailure(Synchronization &entry, const QString &text) {
    entry.errorMessage = text;
    if (!text.isEmpty())
        return;
    // With an empty text and table errors "" and "timeout", the entry reads "timeout" and the
    // second table the translated "error", so the text is not shown twice. If no table has an
    // error, the entry's text stays empty.
    for (SyncTable &table : entry.tables) {
        if (!table.errorMessage.isEmpty()) {
            entry.errorMessage = table.errorMessage;
            table.errorMessage = TS::l(QStringLiteral("error"));
            return;
        }
    }
}
