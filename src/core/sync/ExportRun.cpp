/*
 * Drives an export from one fixed table list that fixes the order. Call announce first: it counts
 * the waiting records per table and names the tables that have some in a new entry. exportTables
 * then takes that entry, records the start, exports the named tables one after the other and
 * records the end.
 */
#include "ExportRun.h"

#include "TableExport.h"
#include "cloud/AdminDAOs.h"
#include "local/SynchronizationLDAO.h"
#include "store/Store.h"

#include <algorithm>

namespace {
// Plain function pointers hide each DAO's record type, so that tables of different types fit in
// one list.
struct ExportedTable {
    const char *collection;
    QString tableName;
    QCoro::Task<> (*run)(Store &, ApiParam, Synchronization &, bool);
    qint64 (*countFlagged)(Store &);
};

template <class DAO> ExportedTable exported() {
    using Record = typename DAO::Record;
    return {Record::collection, DAO::tableName(), &TableExport<DAO>::exportTable, [](Store &store) {
                // Records in conflict are not counted, so a table whose flagged records all wait
                // for a choice counts 0 and is not announced.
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
} // namespace

Synchronization ExportRun::announce(Store &store) {
    Synchronization entry = SynchronizationLDAO::newExport();
    for (const ExportedTable &table : exportOrder()) {
        const qint64 count = table.countFlagged(store);
        if (count <= 0)
            continue;
        SyncTable announced;
        announced.tableName = table.tableName;
        announced.countToSync = count;
        entry.tables.append(announced);
    }
    return entry;
}

QCoro::Task<> ExportRun::exportTables(Store &store, ApiParam apiParam, Synchronization &entry,
                                      bool isTransaction) {
    co_await SynchronizationLDAO::start(store, entry);
    for (const ExportedTable &table : exportOrder()) {
        // The entry decides, not a new count: a table that gets its first edit after announce is
        // skipped in this run, and its records stay flagged.
        const bool announced =
            std::any_of(entry.tables.cbegin(), entry.tables.cend(),
                        [&](const SyncTable &t) { return t.tableName == table.tableName; });
        if (announced)
            co_await table.run(store, apiParam, entry, isTransaction);
    }
    // Reached only when no table threw; nothing is caught here, so a failure goes to the awaiting
    // caller.
    co_await SynchronizationLDAO::end(store, entry, SynchronizationStatus::succeeded);
}

qint64 ExportRun::waitingEdits(Store &store) {
    qint64 waiting = 0;
    for (const ExportedTable &table : exportOrder())
        waiting += table.countFlagged(store);
    return waiting;
}

qint64 ExportRun::conflicts(Store &store) {
    qint64 count = 0;
    for (const ExportedTable &table : exportOrder())
        count += SyncState::conflictCount(store.connection(), table.collection);
    return count;
}

QStringList ExportRun::exportedCollections() {
    QStringList names;
    for (const ExportedTable &table : exportOrder())
        names << QLatin1String(table.collection);
    return names;
}
