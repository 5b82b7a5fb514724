#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"
#include "model/TableLastSync.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class RunLock;
class Store;

// One table of an import run, in import order.
struct TableToImport {
    using ImportFunction = std::function<QCoro::Task<DateTime>(Store &, ApiParam, Synchronization &, qint64,
                                                               std::optional<LastModification>, QString)>;

    bool importFirst = false;      // imported in the foreground part of an initial import
    const char *collection = "";   // the store's collection of the table
    ImportFunction importFunction; // the access object's importInStore
    bool isInitialImport = false;  // in its initial (full) import during this run
    TableLastSync tableLastSync;   // the position sent to the cloud, and its answer
};

// Brings the local store up to date with the cloud: decides whether an import may run, asks the
// cloud what each table holds, then imports the nine tables in order, by change or in full, in a
// background worker. An initial import of an empty store brings resellers and companies in the
// foreground first.
class LocalStoreImport {
public:
    // Why the latest importAll or exportAll of this thread did not start a run.
    enum class Refusal { none, notEnabled, apiNotReachable, runningHere, otherProcess };
    static Refusal lastRefusal();

    // The worker's journal entry, or the foreground entry when the initial part failed, or
    // nothing when the import is not allowed now. Does not wait for the worker.
    static QCoro::Task<std::optional<Synchronization>> importAll(bool isForce);

    // The foreground part of an initial import (the tables imported first), decoded and stored
    // in a worker of its own: the caller, the sign-in on the user-interface thread, waits for it
    // without its window freezing. Never fails; a failure ends the entry.
    // `tables` and `entry` come back changed: importAll, which owns them, awaits it at once.
    static QCoro::Task<> _importFirstInWorker(ApiParam apiParam, QList<TableToImport> &tables,
                                              Synchronization &entry);

    // Imports the selected tables into one journal entry; never fails (a failure ends the entry).
    // These two and endFailedQuietly are awaited at once by the run that owns what they refer to.
    static QCoro::Task<> _importFiles(Store &store, ApiParam apiParam, bool withFirst, bool withOthers,
                                      bool isInitial, QList<TableToImport> &tables, Synchronization &entry);
    static QCoro::Task<> getSyncInfo(QList<TableToImport> &tables, bool withFirst, bool withOthers,
                                     bool isInitial, Store &store, ApiParam apiParam, Synchronization &entry);
    static QCoro::Task<QList<TableToImport>> _listTables(bool isInitial);
    // The tables whose secrets were lost with the store's key are loaded again whole this run.
    static void _loadAgainLostSecrets(Store &store, const QList<TableToImport> &tables);
    static QCoro::Task<bool> _isSyncAllowed(bool isForce, ApiParam apiParam, QList<TableToImport> tables);
    static qint64 _getMaxDurationForImport(const QList<TableToImport> &tables);
    // The checks import and export share: synchronization switched on (or forced), API reachable;
    // each refusal logs its line.
    static QCoro::Task<bool> _mayTryNow(bool isForce, ApiParam apiParam);
    // No run of this process in the windows (an export, an import within `importWindow` s).
    static bool _noRunGoingOn(qint64 importWindow);
    // This process's share of the data directory's owner lock, nothing when another program
    // holds it. Taking it over ends the runs a dead program left open in the journal.
    static std::shared_ptr<RunLock> _takeRunLock(Store &store);
    static void _setRefusal(Refusal refusal);

    // A run's failure text: the cleaned text, or, when that is empty, the first table's own
    // error (which then reads "error").
    static void recordFailure(Synchronization &entry, const QString &text);
    // Ends the entry as failed; a store that cannot even record that is only logged.
    static QCoro::Task<> endFailedQuietly(Store &store, Synchronization &entry);
};
