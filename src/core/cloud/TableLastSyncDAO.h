#pragma once

#include "base/ApiParam.h"
#include "model/TableLastSync.h"

#include <QCoro/QCoroTask>

// The import's questions to the cloud before it imports: where each table stands, and the
// cloud's current change-tracking version. Failures are logged here and thrown with an empty
// text, of their kind (see AdminDAO): the caller's journal tells which table was concerned.
class TableLastSyncDAO {
public:
    // For each table position sent, the cloud's count of records waiting and greatest SQL id.
    static QCoro::Task<QList<TableLastSync>> getList(QList<TableLastSync> tables, ApiParam apiParam);
    static QCoro::Task<qint64> getChangeTrackingCurrentVersion(ApiParam apiParam);
};
