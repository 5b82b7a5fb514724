#include "LocalStoreExport.h"

#include "ExportRetry.h"
#include "LocalStoreImport.h"
#include "RunDetached.h"
#include "RunWorker.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "local/LogService.h"
#include "local/RunLock.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"
#include "store/SyncState.h"

#include <QPointer>
#include <QTimer>

namespace {
// The one pending retry; lives on the user-interface thread.
QPointer<QTimer> pendingRetry;
int pendingRetryDelay = 0;
int handovers = 0;

void scheduleRetry(int seconds) {
    LocalStoreExport::cancelPendingRetry();
    auto *timer = new QTimer();
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        timer->deleteLater();
        pendingRetryDelay = 0;
        // exportAll reports through the log and the journal.
        runDetached(LocalStoreExport::exportAll());
    });
    pendingRetry = timer;
    pendingRetryDelay = seconds;
    timer->start(seconds * 1000);
}

// Edits about to be sent whose record the cloud changed since the edit began are merged with the
// cloud's copy first (nothing of the other side is written over unseen); those that end in a
// conflict stay here, out of this export, until a person chooses. The cloud's copies are read by
// ranges of SQL ids, as its filters allow no list.
// By reference: exportTable, which owns `records`, awaits it at once.
template <class DAO>
QCoro::Task<> reconcileWithCloud(Store &store, ApiParam apiParam, QList<typename DAO::Record> &records,
                                 Synchronization &entry) {
    using Record = typename DAO::Record;
    constexpr qint64 kRangeSpan = 1000;
    QMap<qint64, qsizetype> bySqlId;
    // Edits whose secrets were lost with the store's key take them from the cloud's copy too.
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records[i].externalIntId > 0 && (!records[i].missingSecrets.isEmpty() ||
                                             SyncState::base<Record>(store.connection(), records[i].id)))
            bySqlId.insert(records[i].externalIntId, i);
    const QList<qint64> ids = bySqlId.keys();
    SyncTable *table = nullptr;
    for (SyncTable &t : entry.tables)
        if (t.tableName == DAO::tableName())
            table = &t;
    QSet<qsizetype> inConflict;
    for (qsizetype first = 0; first < ids.size();) {
        qsizetype last = first;
        while (last + 1 < ids.size() && ids[last + 1] - ids[first] < kRangeSpan)
            ++last;
        auto reading = DAO::getList(apiParam, std::nullopt,
                                    QStringLiteral("[SQLID] BETWEEN ") + QString::number(ids[first]) +
                                        QStringLiteral(" AND ") + QString::number(ids[last]));
        const QList<Record> copies = co_await reading;
        for (const Record &cloud : copies) {
            const auto found = bySqlId.constFind(cloud.externalIntId);
            if (found != bySqlId.cend() &&
                !DAO::_mergeWithEdit(store, records[*found].id, cloud, table).conflicts.isEmpty())
                inConflict.insert(*found);
        }
        first = last + 1;
    }
    // What goes out is each record as stored now, merges and saves made meanwhile included; one
    // exported or given up meanwhile stays out.
    Collection<Record> collection = store.collection<Record>();
    QList<Record> kept;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (inConflict.contains(i))
            continue;
        const std::optional<Record> current = collection.get(records[i].id);
        if (!current || !current->isToSynchronize)
            continue;
        // Sent without its secret, the record would empty it in the cloud: it waits for an import.
        if (!current->missingSecrets.isEmpty()) {
            LogService::warning(DAO::tableName() + QStringLiteral(" sqlId ") +
                                QString::number(current->externalIntId) +
                                QStringLiteral(": not exported, its password or token could not be read"));
            continue;
        }
        kept << *current;
    }
    records = kept;
}

// One table of the export order: its collection's flagged records go to its access object.
// By reference: exportTables, which holds `store` and `entry` for the run, awaits it at once.
template <class DAO>
QCoro::Task<> exportTable(Store &store, ApiParam apiParam, Synchronization &entry, bool isTransaction) {
    using Record = typename DAO::Record;
    QList<Record> records =
        store.collection<Record>().query().equal("isToSynchronize", true).withoutConflicts().find();
    co_await reconcileWithCloud<DAO>(store, apiParam, records, entry);
    if (records.isEmpty()) {
        // All of them wait for a choice: the table ends with nothing sent.
        const int index = co_await SynchronizationLDAO::startTable(store, entry, DAO::tableName());
        co_await SynchronizationLDAO::endTable(store, entry, index);
        co_return;
    }
    const auto returned = co_await DAO::postList(apiParam, isTransaction, store, records, entry);
    if (!returned)
        throw Failure(QString()); // the table's journal entry tells why
}

struct ExportedTable {
    const char *collection;
    QString tableName;
    QCoro::Task<> (*run)(Store &, ApiParam, Synchronization &, bool);
    qint64 (*countFlagged)(Store &);
};

template <class DAO> ExportedTable exported() {
    using Record = typename DAO::Record;
    return {Record::collection, DAO::tableName(), &exportTable<DAO>, [](Store &store) {
                return store.collection<Record>()
                    .query()
                    .equal("isToSynchronize", true)
                    .withoutConflicts()
                    .count();
            }};
}

const QList<ExportedTable> &exportOrder() {
    static const QList<ExportedTable> tables{
        exported<AdminCompanyDAO>(),      exported<AdminDatabaseDAO>(), exported<AdminDeviceDAO>(),
        exported<AdminResellerDAO>(),     exported<AdminServerDAO>(),   exported<AdminUserDAO>(),
        exported<AdminUserDatabaseDAO>(),
    };
    return tables;
}

// The run in the worker: each table the entry announces, in the export order. RunWorker owns
// `store` and `entry` and awaits it to its end.
QCoro::Task<> exportTables(Store &store, ApiParam apiParam, Synchronization &entry, bool isTransaction) {
    co_await SynchronizationLDAO::start(store, entry);
    for (const ExportedTable &table : exportOrder()) {
        const bool announced =
            std::any_of(entry.tables.cbegin(), entry.tables.cend(),
                        [&](const SyncTable &t) { return t.tableName == table.tableName; });
        if (announced)
            co_await table.run(store, apiParam, entry, isTransaction);
    }
    co_await SynchronizationLDAO::end(store, entry, SynchronizationStatus::succeeded);
    ExportRetry::reportEnded(true, false);
}

// Why the export's worker failed, in its entry; a failure to reach the cloud is tried again later.
void noteFailure(Synchronization &entry, const std::exception &error) {
    LocalStoreImport::recordFailure(entry, InternetService::exceptionErrorMessage(error));
    if (InternetService::isTransient(error))
        entry.transientFailure = true;
    ExportRetry::reportEnded(false, entry.transientFailure);
}
} // namespace

int LocalStoreExport::handoversInFlight() {
    return handovers;
}

int LocalStoreExport::pendingRetrySeconds() {
    return pendingRetry ? pendingRetryDelay : 0;
}

void LocalStoreExport::cancelPendingRetry() {
    if (pendingRetry) {
        pendingRetry->stop();
        pendingRetry->deleteLater();
    }
    pendingRetry = nullptr;
    pendingRetryDelay = 0;
}

void LocalStoreExport::_addToSynchronization(qint64 count, const QString &tableName, Synchronization &entry) {
    if (count <= 0)
        return;
    SyncTable table;
    table.tableName = tableName;
    table.countToSync = count;
    entry.tables.append(table);
}

QCoro::Task<std::optional<Synchronization>> LocalStoreExport::exportAll(bool isForce, bool isTransaction) {
    cancelPendingRetry();
    LogService::info(QString());
    LogService::info(QStringLiteral("export all, transaction = ") +
                     (isTransaction ? QStringLiteral("true") : QStringLiteral("false")));
    const ApiParam apiParam = ApiParam::current();
    if (!co_await LocalStoreImport::_mayTryNow(isForce, apiParam)) {
        if (LocalStoreImport::lastRefusal() == LocalStoreImport::Refusal::apiNotReachable)
            ExportRetry::reportUnreachable();
        co_return std::nullopt;
    }
    if (!LocalStoreService::isOpen()) // logged out while the probe waited
        co_return std::nullopt;
    const std::shared_ptr<Store> shared = LocalStoreService::getShared();
    Store &store = *shared;
    std::shared_ptr<RunLock> lease = LocalStoreImport::_takeRunLock(store);
    if (!lease) {
        LogService::warning(QStringLiteral("-> trying again in 30 seconds"));
        scheduleRetry(30);
        co_return std::nullopt;
    }
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::export_)) {
        LogService::warning(QStringLiteral("-> export is running, trying again in 10 seconds"));
        LocalStoreImport::_setRefusal(LocalStoreImport::Refusal::runningHere);
        scheduleRetry(10);
        co_return std::nullopt;
    }
    if (SynchronizationLDAO::isSynchronizationRunningSync(SynchronizationType::import)) {
        LogService::warning(QStringLiteral("-> import is running, trying again in 30 seconds"));
        LocalStoreImport::_setRefusal(LocalStoreImport::Refusal::runningHere);
        scheduleRetry(30);
        co_return std::nullopt;
    }

    Synchronization entry = SynchronizationLDAO::newExport();
    for (const ExportedTable &table : exportOrder())
        _addToSynchronization(table.countFlagged(store), table.tableName, entry);
    if (entry.tables.isEmpty()) {
        LogService::info(QStringLiteral("-> nothing to export"));
        co_return co_await LocalStoreImport::importAll(isForce);
    }

    SynchronizationLDAO::saveSync(store, entry);
    RunWorker::Work work = [apiParam, isTransaction](Store &running, Synchronization &ran) {
        return exportTables(running, apiParam, ran, isTransaction);
    };
    RunWorker::spawn(QStringLiteral("export"), RunWorker::startOf(apiParam, entry, std::move(lease)),
                     std::move(work), &noteFailure);
    // Handed over without waiting; while the export's entry is fresh this import is refused.
    ++handovers;
    runDetached(LocalStoreImport::importAll(isForce), [] { --handovers; });
    co_return entry;
}

QStringList LocalStoreExport::exportedCollections() {
    QStringList names;
    for (const ExportedTable &table : exportOrder())
        names << QLatin1String(table.collection);
    return names;
}

qint64 LocalStoreExport::waitingEdits(Store &store) {
    qint64 waiting = 0;
    for (const ExportedTable &table : exportOrder())
        waiting += table.countFlagged(store);
    return waiting;
}

qint64 LocalStoreExport::conflicts(Store &store) {
    qint64 count = 0;
    for (const ExportedTable &table : exportOrder())
        count += SyncState::conflictCount(store.connection(), table.collection);
    return count;
}
