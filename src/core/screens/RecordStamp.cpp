/*
 * Marks a record as changed now by the session's user; created and createdBy are filled only while
 * empty, so later saves keep them.
 */
#include "RecordStamp.h"

#include "session/SessionService.h"

void RecordStamp::stamp(AdminRecord &record) {
    const DateTime now = DateTime::currentDateTime();
    const QString login = SessionService::userId();
    record.modified = now;
    if (!record.created.isValid())
        record.created = now;
    record.modifiedBy = login;
    if (record.createdBy.isEmpty())
        record.createdBy = login;
    record.isToSynchronize = true;
}
