/*
 * Supplies the field table through which log entries are converted.
 */
#include "AdminLog.h"

const FieldTable<AdminLog> &AdminLog::fields() {
    // The first name is the one the header's indexes use: "databaseTokenId" there matches the
    // first column here, not "databaseToken_Id".
    static const FieldTable<AdminLog> table = withCommonFields<AdminLog>({
        {"source", "source", &AdminLog::source},
        {"resellerId", "reseller_Id", &AdminLog::resellerId},
        {"databaseTokenId", "databaseToken_Id", &AdminLog::databaseTokenId},
        {"databaseId", "database_Id", &AdminLog::databaseId},
        {"level", "level", &AdminLog::level},
        {"message", "message", &AdminLog::message},
        {"stackTrace", "stackTrace", &AdminLog::stackTrace},
        {"count", "count", &AdminLog::count},
    });
    return table;
}
