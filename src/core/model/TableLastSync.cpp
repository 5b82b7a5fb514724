/*
 * Builds once the field table through which the RecordConversions members read and write a table's
 * import position.
 */
#include "TableLastSync.h"

const FieldTable<TableLastSync> &TableLastSync::fields() {
    // isUpdatedOnly and lastUpdate lack Required, so an answer may omit them, while a missing or
    // null count rejects it.
    static const FieldTable<TableLastSync> table{
        {"tableName", "tableName", &TableLastSync::tableName, Required | KeepSpaces},
        {"isUpdatedOnly", "isUpdatedOnly", &TableLastSync::isUpdatedOnly},
        {"changeTrackingVersion", "changeTrackingVersion", &TableLastSync::changeTrackingVersion, Required},
        {"lastUpdate", "lastUpdate", &TableLastSync::lastUpdate},
        {"filter", "filter", &TableLastSync::filter, Required | KeepSpaces},
        {"count", "count", &TableLastSync::count, Required},
        {"maxSqlId", "maxSqlId", &TableLastSync::maxSqlId, Required},
    };
    return table;
}
