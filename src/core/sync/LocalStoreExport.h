#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <optional>

class Store;

// Sends the records edited locally (isToSynchronize) back to the cloud in a background worker,
// one list per table, then hands over to the import. A run refused because another is going on
// is retried once by a timer; a newer call cancels a pending retry.
class LocalStoreExport {
public:
    // The export's entry when one was started; the import's result when there was nothing to
    // export; nothing when refused or postponed. Does not wait for the worker.
    static QCoro::Task<std::optional<Synchronization>> exportAll(bool isForce = false,
                                                                 bool isTransaction = false);

    static void _addToSynchronization(qint64 count, const QString &tableName, Synchronization &entry);

    // The pending retry: its delay in seconds, or 0 when none is pending.
    static int pendingRetrySeconds();
    static void cancelPendingRetry();
    // Records of the exported collections still marked for export.
    static qint64 waitingEdits(Store &store);
    // Edited records that wait for a person's choice between their edit and the cloud's change.
    static qint64 conflicts(Store &store);
    // The collections an export sends, in its order.
    static QStringList exportedCollections();
    // Imports handed over by an export that have not yet been started or refused; a program that
    // exits when the work is done waits for them too.
    static int handoversInFlight();
};
