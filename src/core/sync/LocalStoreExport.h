#pragma once

#include "ExportRetry.h"
#include "ExportRun.h"
#include "SyncService.h"

// The export as the screens start it (a save, "Export now", a conflict chosen) and what they
// show of it, through the one gate of the runs (SyncService): the edited records go to the cloud
// in a background worker, one list per table, then the export hands over to the import. A run
// refused because another is going on is tried again once by the one retry timer.
class LocalStoreExport {
public:
    // The export's entry when one was started; the import's result when there was nothing to
    // export; nothing when refused or postponed. Does not wait for the worker.
    static QCoro::Task<std::optional<Synchronization>> exportAll(bool isForce = false,
                                                                 bool isTransaction = false) {
        return SyncService::instance().exportAll(isForce, isTransaction);
    }

    // The pending retry: its delay in seconds, or 0 when none is pending.
    static int pendingRetrySeconds() { return ExportRetry::instance().pendingSeconds(); }
    static void cancelPendingRetry() { ExportRetry::instance().cancel(); }
    // Records of the exported collections still marked for export.
    static qint64 waitingEdits(Store &store) { return ExportRun::waitingEdits(store); }
    // Edited records that wait for a person's choice between their edit and the cloud's change.
    static qint64 conflicts(Store &store) { return ExportRun::conflicts(store); }
    // The collections an export sends, in its order.
    static QStringList exportedCollections() { return ExportRun::exportedCollections(); }
    // Imports handed over by an export that have not yet been started or refused.
    static int handoversInFlight() { return SyncService::instance().handoversInFlight(); }
};
