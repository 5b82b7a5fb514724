#pragma once

#include "SyncService.h"

// The import as the screens and the programs start it ("Import now", the sign-in): through the
// one gate of the runs, SyncService.
class LocalStoreImport {
public:
    using Refusal = SyncService::Refusal;
    // Why the latest import or export asked for did not start a run.
    static Refusal lastRefusal() { return SyncService::instance().lastRefusal(); }

    // The worker's journal entry, or the foreground entry when the initial part failed, or
    // nothing when the import is not allowed now. Does not wait for the worker.
    static QCoro::Task<std::optional<Synchronization>> importAll(bool isForce) {
        return SyncService::instance().importAll(isForce);
    }
};
