/*
 * Keeps, for a record of a collection, the base and cloud copies used in merging and the names of
 * the fields in conflict. Values of collections with secrets are sealed on the way in and opened
 * on the way out, so callers of read and write handle clear JSON only. A row is an open conflict
 * when both its cloud copy and its field list are set; the count and the query filter rest on that
 * rule.
 */
#include "SyncState.h"

#include "Collections.h"

#include <QSet>

namespace SyncState {

// The set is built on the first call and kept, since the field descriptors do not change while the
// process runs. A single secret field is enough to bring in the whole collection.
bool holdsSecrets(const char *collection) {
    static const QSet<QByteArray> withSecrets = [] {
        QSet<QByteArray> names;
        forEachCollection([&names]<class R>() {
            for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
                if (field->secret())
                    names.insert(QByteArray(R::collection));
        });
        return names;
    }();
    return withSecrets.contains(QByteArray(collection));
}

// Names the exact place of a value: collection Notes, id 42, column base gives
// "SyncState.Notes.42.base". Sealing and opening must pass the same text, so changing its form
// would leave stored values unreadable.
QByteArray secretContext(const char *collection, qint64 id, const char *column) {
    return "SyncState." + QByteArray(collection) + '.' + QByteArray::number(id) + '.' + column;
}

namespace {

QByteArray opened(SqliteConnection &connection, const SqlRow &row, int column, const QByteArray &where) {
    if (row.isNull(column))
        return {};
    QByteArray value = row.utf8(column);
    // Decided by the value and not by the collection, so clear and sealed rows can both be read.
    if (!SecretCipher::isSealed(value))
        return value;
    // One that does not open (its key lost) is as good as none: the edit stays as it is.
    return connection.cipher().open(value, where).value_or(QByteArray());
}

// Sealed where the record has secrets: the others' bases and conflicts outlive a lost key.
StoreValue sealed(SqliteConnection &connection, const char *collection, const QByteArray &json,
                  const QByteArray &where) {
    // Empty is stored as NULL, which the conflict queries take as no cloud copy.
    if (json.isEmpty())
        return StoreValue();
    return holdsSecrets(collection) ? StoreValue(connection.cipher().seal(json, where)) : StoreValue(json);
}
} // namespace

void create(SqliteConnection &connection) {
    connection.exec(
        "CREATE TABLE IF NOT EXISTS \"SyncState\" (collection TEXT NOT NULL, id INTEGER NOT NULL, "
        "base BLOB, cloud BLOB, fields TEXT, PRIMARY KEY (collection, id)) WITHOUT ROWID");
}

// No row answers nullopt, while a row whose values are NULL or do not open answers a Row with
// those parts empty.
std::optional<Row> read(SqliteConnection &connection, const char *collection, qint64 id) {
    static const QByteArray sql =
        "SELECT base, cloud, fields FROM \"SyncState\" WHERE collection = ? AND id = ?";
    SqlRow row(connection.prepareStatic(sql));
    row.bindText(1, QLatin1String(collection));
    row.bindInt(2, id);
    StatementScope scope(row.statement());
    if (!row.step())
        return std::nullopt;
    Row found;
    found.base = opened(connection, row, 0, secretContext(collection, id, "base"));
    found.cloud = opened(connection, row, 1, secretContext(collection, id, "cloud"));
    if (!row.isNull(2))
        found.conflictFields = row.text(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return found;
}

// Replaces the whole row: a caller that changes one part must pass the others too, or they are
// lost.
void write(SqliteConnection &connection, const char *collection, qint64 id, const Row &state) {
    static const QByteArray sql =
        "INSERT OR REPLACE INTO \"SyncState\" (collection, id, base, cloud, fields) VALUES (?, ?, ?, ?, ?)";
    SqlRow row(connection.prepareStatic(sql));
    row.bindText(1, QLatin1String(collection));
    row.bindInt(2, id);
    row.bind(3, sealed(connection, collection, state.base, secretContext(collection, id, "base")));
    row.bind(4, sealed(connection, collection, state.cloud, secretContext(collection, id, "cloud")));
    row.bind(5, state.conflictFields.isEmpty() ? StoreValue() : StoreValue(state.conflictFields.join(u',')));
    StatementScope scope(row.statement());
    row.step();
}

void forget(SqliteConnection &connection, const char *collection, qint64 id) {
    // Called for every record an import writes: one cached statement, no text built.
    static const QByteArray sql = "DELETE FROM \"SyncState\" WHERE collection = ? AND id = ?";
    SqlRow row(connection.prepareStatic(sql));
    row.bindText(1, QLatin1String(collection));
    row.bindInt(2, id);
    StatementScope scope(row.statement());
    row.step();
}

// Clears the states left behind by records no longer in the collection's table.
void forgetRemoved(SqliteConnection &connection, const char *collection) {
    // The collection's name is one of the store's own constants, never outside text.
    SqlRow row(
        connection.prepare("DELETE FROM \"SyncState\" WHERE collection = ? AND id NOT IN (SELECT id FROM \"" +
                           QByteArray(collection) + "\")"));
    row.bindText(1, QLatin1String(collection));
    StatementScope scope(row.statement());
    row.step();
}

qint64 conflictCount(SqliteConnection &connection, const char *collection) {
    static const QByteArray sql = "SELECT COUNT(*) FROM \"SyncState\" WHERE collection = ? AND cloud IS NOT "
                                  "NULL AND fields IS NOT NULL";
    SqlRow row(connection.prepareStatic(sql));
    row.bindText(1, QLatin1String(collection));
    StatementScope scope(row.statement());
    return row.step() ? row.integer(0) : 0;
}

// A condition for a WHERE clause on a table with an id column. It repeats the test of
// conflictCount, so the two must change together or the count and the filtered list disagree.
QByteArray withoutConflicts(const char *collection) {
    // The collection's name is one of the store's own constants, never outside text.
    return "id NOT IN (SELECT id FROM \"SyncState\" WHERE collection = '" + QByteArray(collection) +
           "' AND cloud IS NOT NULL AND fields IS NOT NULL)";
}

} // namespace SyncState
