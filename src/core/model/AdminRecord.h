#pragma once

#include <QDateTime>
#include <QString>
#include <limits>
#include <optional>

// The store's marker for "no key yet": the first write replaces it with the next free key.
inline constexpr qint64 kNewKey = std::numeric_limits<qint64>::min();
// What an integer column with nothing stored reads back as.
inline constexpr qint64 kNullInt = std::numeric_limits<qint64>::min();

// Stateless base of every administration record: the conversions used while reading JSON live in
// JsonRead.h; this class only exists so that the records share one root, as the screens expect.
class BaseConvert {};

// The fields every administration record has besides its own. A date-time that is not valid is
// "absent"; a text that may be absent is a std::optional<QString>.
struct AdminRecord : BaseConvert {
    qint64 id = kNewKey;          // local key, never sent to the cloud
    qint64 externalIntId = 0;     // "sqlId": the key in the cloud, 0 while the cloud does not know it
    bool deleted = false;         // soft deletion
    QDateTime created;            // absent by default
    QDateTime modified;           // absent by default; the import's high-water mark
    QString createdBy;
    QString modifiedBy;
    bool isToSynchronize = false; // local only: still to export
    QString synchronizeError;     // local only: export problem of this record
};
