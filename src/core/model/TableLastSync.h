#pragma once

#include "FieldDescriptor.h"
#include "RecordJson.h"

// Stateless base whose records convert numbers strictly: a missing number is a failure.
class BaseOM {};

// The import position of one table, exchanged with the cloud's "tablelastsync" (never stored).
struct TableLastSync : BaseOM, RecordConversions<TableLastSync> {
    QString tableName;
    bool isUpdatedOnly = true; // false at an initial import
    qint64 changeTrackingVersion = 0;
    DateTime lastUpdate;
    QString filter;
    qint64 count = 0;    // answer: records waiting for the client
    qint64 maxSqlId = 0; // answer: greatest SQL id of the cloud table

    static const FieldTable<TableLastSync> &fields();
    static constexpr std::array<const char *, 1> textForm{"tableName"};
};

// Where one table's change import stands; advanced by the import step.
struct LastModification {
    qint64 ctVersion = 0; // change-tracking version to import from, 0 for none
    DateTime date;        // modification instant to import from
};
