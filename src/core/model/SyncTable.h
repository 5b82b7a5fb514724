#pragma once

#include "base/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

// One table of a synchronization run, embedded in its Synchronization entry.
struct SyncTable {
    QString tableName;
    qint64 countToSync = 0; // 0: not counted
    qint64 countSynced = 0;
    bool done = false;
    DateTime start;
    DateTime end;
    QString errorMessage;
    // Records whose edit here and change in the cloud disagree, one line each naming the record
    // and the fields that wait for a choice.
    QStringList conflicts;

    friend bool operator==(const SyncTable &, const SyncTable &) = default;
};

// The embedded list is kept as one JSON column.
QByteArray syncTablesToJson(const QList<SyncTable> &tables);
QList<SyncTable> syncTablesFromJson(const QByteArray &json);
