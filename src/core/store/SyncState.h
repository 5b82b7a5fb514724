#pragma once

#include "RecordBinding.h"
#include "SqlRow.h"
#include "SqliteConnection.h"

#include <QStringList>
#include <optional>

// What the store keeps beside a record edited here, for the merge with the cloud's copy: the
// cloud's version the edit started from (its base), and, while an edit and a change made in the
// cloud meanwhile disagree, the cloud's version and the fields in conflict. One row per record in
// the table "SyncState", by collection and local key; the record's own row is untouched.
namespace SyncState {

inline constexpr const char *kTable = "SyncState";

void create(SqliteConnection &connection);

struct Row {
    QByteArray base;  // the cloud's JSON of the base, empty when none is known
    QByteArray cloud; // the cloud's JSON in conflict, empty when none
    QStringList conflictFields;
};

// A base and a cloud copy of a record with secret fields hold its secrets in their JSON: they are
// sealed whole, bound to their row and column ("base", "cloud"); one that does not open reads as
// none. Those of the other collections are kept clear, and so outlive a lost key.
QByteArray secretContext(const char *collection, qint64 id, const char *column);
bool holdsSecrets(const char *collection);

std::optional<Row> read(SqliteConnection &connection, const char *collection, qint64 id);
void write(SqliteConnection &connection, const char *collection, qint64 id, const Row &row);
void forget(SqliteConnection &connection, const char *collection, qint64 id);
// Drops the states of the collection's records that are no longer in the store.
void forgetRemoved(SqliteConnection &connection, const char *collection);
// How many records of the collection wait for a choice between their edit and the cloud's copy.
qint64 conflictCount(SqliteConnection &connection, const char *collection);
// The condition that leaves the records in conflict out of a query of the collection.
QByteArray withoutConflicts(const char *collection);

// A record's base, when its edit started from a known cloud version.
template <class R> std::optional<R> base(SqliteConnection &connection, qint64 id) {
    const std::optional<Row> row = read(connection, R::collection, id);
    if (!row || row->base.isEmpty())
        return std::nullopt;
    return R::fromJson(row->base);
}

// The cloud's version in conflict with the record's edit, and the fields that wait for a choice.
template <class R> struct Conflict {
    R cloud;
    QStringList fields;
};
template <class R> std::optional<Conflict<R>> conflict(SqliteConnection &connection, qint64 id) {
    const std::optional<Row> row = read(connection, R::collection, id);
    if (!row || row->cloud.isEmpty() || row->conflictFields.isEmpty())
        return std::nullopt;
    std::optional<R> cloud = R::fromJson(row->cloud);
    if (!cloud)
        return std::nullopt;
    return Conflict<R>{*cloud, row->conflictFields};
}

} // namespace SyncState
