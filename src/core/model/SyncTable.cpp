/*
 * Turns the per-table progress of a synchronization run into one compact JSON array and back,
 * keeping list order. Writer and reader share their key names only by spelling, so a key changed
 * on one side alone reads back as a default value without an error. Dates pass through the two
 * instant overloads as microseconds since the epoch.
 */
#include "SyncTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// An invalid date becomes JSON null, so a table that has not ended does not get a false instant.
QJsonValue instant(const DateTime &value) {
    return value.isValid() ? QJsonValue(value.toUsecsSinceEpoch()) : QJsonValue();
}
// isDouble() is true for integers too; null, a missing key or text gives a default DateTime.
DateTime instant(const QJsonValue &value) {
    return value.isDouble() ? DateTime::fromUsecsSinceEpoch(value.toInteger()) : DateTime();
}
} // namespace

QByteArray syncTablesToJson(const QList<SyncTable> &tables) {
    QJsonArray array;
    for (const SyncTable &table : tables) {
        QJsonObject object{{QStringLiteral("tableName"), table.tableName},
                           {QStringLiteral("countToSync"), table.countToSync},
                           {QStringLiteral("countSynced"), table.countSynced},
                           {QStringLiteral("done"), table.done},
                           {QStringLiteral("start"), instant(table.start)},
                           {QStringLiteral("end"), instant(table.end)},
                           {QStringLiteral("errorMessage"), table.errorMessage}};
        // The reader takes a missing key as an empty list, so leaving it out loses nothing.
        if (!table.conflicts.isEmpty())
            object.insert(QStringLiteral("conflicts"), QJsonArray::fromStringList(table.conflicts));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<SyncTable> syncTablesFromJson(const QByteArray &json) {
    QList<SyncTable> tables;
    // Malformed text or a top-level object gives an empty array, hence an empty result with no
    // error reported.
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    tables.reserve(array.size());
    for (const QJsonValue &value : array) {
        const QJsonObject o = value.toObject();
        SyncTable table;
        table.tableName = o.value(QStringLiteral("tableName")).toString();
        table.countToSync = o.value(QStringLiteral("countToSync")).toInteger();
        table.countSynced = o.value(QStringLiteral("countSynced")).toInteger();
        table.done = o.value(QStringLiteral("done")).toBool();
        table.start = instant(o.value(QStringLiteral("start")));
        table.end = instant(o.value(QStringLiteral("end")));
        table.errorMessage = o.value(QStringLiteral("errorMessage")).toString();
        for (const QJsonValue &conflict : o.value(QStringLiteral("conflicts")).toArray())
            table.conflicts << conflict.toString();
        tables.append(table);
    }
    return tables;
}
