#pragma once

#include "StoreMarkers.h"
#include "base/DateTime.h"

#include <QList>
#include <QString>

// Stateless base of every administration record; the conversions themselves are driven by each
// record's field table (RecordJson.h).
class BaseConvert {};

// The fields every administration record has besides its own. An invalid DateTime is "absent";
// a text that may be absent is a std::optional<QString>.
struct AdminRecord : BaseConvert {
    qint64 id = kNewKey;      // local key, never sent to the cloud
    qint64 externalIntId = 0; // "sqlId": the key in the cloud, 0 while the cloud does not know it
    bool deleted = false;     // soft deletion
    DateTime created;         // absent by default
    DateTime modified;        // absent by default; the import's high-water mark
    QString createdBy;
    QString modifiedBy;
    bool isToSynchronize = false; // local only: still to export
    QString synchronizeError;     // local only: export problem of this record
    // Local only, never stored: the secret fields (by field name) whose stored value could not be
    // read (its key lost, the value changed). They read as empty, and an empty value written back
    // keeps them missing until the cloud's copy gives them again.
    QList<const char *> missingSecrets;
};
