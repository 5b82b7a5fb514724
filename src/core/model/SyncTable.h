#pragma once

#include "base/DateTime.h"

#include <QList>
#include <QString>

// One table of a synchronization run, embedded in its Synchronization entry.
struct SyncTable {
    QString tableName;
    qint64 countToSync = 0; // 0: not counted
    qint64 countSynced = 0;
    bool done = false;
    DateTime start;
    DateTime end;
    QString errorMessage;

    friend bool operator==(const SyncTable &, const SyncTable &) = default;
};

// The embedded list is kept as one JSON column.
QByteArray syncTablesToJson(const QList<SyncTable> &tables);
QList<SyncTable> syncTablesFromJson(const QByteArray &json);
