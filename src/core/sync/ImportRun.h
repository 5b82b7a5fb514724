#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"
#include "model/TableLastSync.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class Store;

// One table of an import run, in import order.
struct TableToImport {
    using ImportFunction = std::function<QCoro::Task<DateTime>(Store &, ApiParam, Synchronization &, qint64,
                                                               std::optional<LastModification>, QString)>;

    bool importFirst = false;      // imported in the foreground part of an initial import
    const char *collection = "";   // the store's collection of the table
    ImportFunction importFunction; // TableImport<DAO>::importInStore
    bool isInitialImport = false;  // in its initial (full) import during this run
    TableLastSync tableLastSync;   // the position sent to the cloud, and its answer
};

// What an import run does, table after table: asks the cloud what each table holds, then imports
// the nine tables in order (TableImport), by change or in full. An initial import of an empty store
// brings the tables imported first (the resellers) while the sign-in waits, the others after.
class ImportRun {
public:
    // The nine tables in import order, with the positions saved in `store` (none when `isInitial`).
    static QList<TableToImport> listTables(Store &store, bool isInitial);
    // The window in which an earlier import entry still counts as running: longer while a large
    // table is in its initial import.
    static qint64 maxDurationSeconds(Store &store, const QList<TableToImport> &tables);
    // The tables whose secrets were lost with the store's key are loaded again whole this run.
    static void loadAgainLostSecrets(Store &store, const QList<TableToImport> &tables);

    // Imports the selected tables into one journal entry; never fails (a failure ends the entry).
    // `tables` and `entry` belong to the run that awaits it at once.
    static QCoro::Task<> importFiles(Store &store, ApiParam apiParam, bool withFirst, bool withOthers,
                                     bool isInitial, QList<TableToImport> &tables, Synchronization &entry);
    static QCoro::Task<> getSyncInfo(QList<TableToImport> &tables, bool withFirst, bool withOthers,
                                     bool isInitial, Store &store, ApiParam apiParam, Synchronization &entry);

    // A run's failure text: the cleaned text, or, when that is empty, the first table's own
    // error (which then reads "error").
    static void recordFailure(Synchronization &entry, const QString &text);
};
