#pragma once

#include "base/ApiParam.h"
#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <QStringList>

class Store;

// What an export run does: each table its entry announces, in the export order (TableExport).
class ExportRun {
public:
    // A new export entry announcing each table with records waiting (not in conflict), with
    // their counts; no table when nothing waits.
    static Synchronization announce(Store &store);
    // The run in its worker. `store` and `entry` belong to the run, which awaits it to its end.
    static QCoro::Task<> exportTables(Store &store, ApiParam apiParam, Synchronization &entry,
                                      bool isTransaction);

    // Records of the exported collections still marked for export, those waiting for a choice
    // left out.
    static qint64 waitingEdits(Store &store);
    // Edited records that wait for a person's choice between their edit and the cloud's change.
    static qint64 conflicts(Store &store);
    // The collections an export sends, in its order.
    static QStringList exportedCollections();
};
