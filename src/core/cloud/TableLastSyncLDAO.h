#pragma once

#include "base/ApiParam.h"
#include "model/TableLastSync.h"

#include <QCoro/QCoroTask>

// The import engine's questions to the cloud before it imports. Failures are logged here and
// thrown as Failure(""): the caller's journal tells which table was concerned.
class TableLastSyncLDAO {
public:
    // For each table position sent, the cloud's count of records waiting and greatest SQL id.
    static QCoro::Task<QList<TableLastSync>> getList(QList<TableLastSync> tables, ApiParam apiParam);
    static QCoro::Task<qint64> getChangeTrackingCurrentVersion(ApiParam apiParam);
};
