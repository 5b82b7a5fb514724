/*
 * Keeps the secret fields and the SyncState rows in step with the store's data key. The key check
 * is a known text sealed under the key: opening it tells whether a key is the right one without
 * touching a record. Sealing reads clear values and writes them back sealed; losing the key goes
 * the other way, dropping what cannot be read and noting which collections must be loaded again.
 * Both walk the field descriptors, so the SQL follows the declared fields. No transaction is
 * opened here, so the steps stand or fall together only inside one held by the caller.
 */
#include "StoreSecrets.h"

#include "Collections.h"
#include "RecordBinding.h"
#include "SqlRow.h"
#include "SyncState.h"

namespace StoreSecrets {

namespace {
const QByteArray kKeyCheckText = QByteArrayLiteral("Orvane data key");
const QByteArray kKeyCheckContext = QByteArrayLiteral("StoreSecrets.keyCheck");

// A missing row and a NULL value both answer nullopt. The table must exist already, since SQLite
// cannot prepare a query on a missing one.
std::optional<QByteArray> value(SqliteConnection &connection, const char *name) {
    SqlRow row(connection.prepare("SELECT value FROM \"StoreSecrets\" WHERE name = ?"));
    row.bindText(1, QLatin1String(name));
    StatementScope scope(row.statement());
    if (!row.step() || row.isNull(0))
        return std::nullopt;
    return row.utf8(0);
}

// The name is the primary key, so a second write replaces the first and one row per name remains.
void setValue(SqliteConnection &connection, const char *name, const StoreValue &text) {
    SqlRow row(connection.prepare("INSERT OR REPLACE INTO \"StoreSecrets\" (name, value) VALUES (?, ?)"));
    row.bindText(1, QLatin1String(name));
    row.bind(2, text);
    StatementScope scope(row.statement());
    row.step();
}

template <class R> QList<const FieldDescriptor<R> *> secretFields() {
    QList<const FieldDescriptor<R> *> fields;
    for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
        if (field->secret())
            fields.append(field);
    return fields;
}

// Seals every value that is not NULL without asking whether it is sealed already, so it must run
// only while the fields are still clear: a second run would seal the sealed text again. Answers
// the number of values, not of rows: 3 rows with 2 filled secret fields each count 6.
template <class R> qint64 sealCollection(SqliteConnection &connection) {
    const QByteArray table = '"' + QByteArray(R::collection) + '"';
    qint64 sealed = 0;
    for (const FieldDescriptor<R> *field : secretFields<R>()) {
        const QByteArray column = '"' + QByteArray(field->name) + '"';
        // Read whole before the first update: the select is then finished with the table, and no
        // changed row can come up in it again.
        QList<QPair<qint64, QByteArray>> clear;
        {
            SqlRow row(connection.prepare("SELECT id, " + column + " FROM " + table + " WHERE " + column +
                                          " IS NOT NULL"));
            StatementScope scope(row.statement());
            while (row.step())
                clear.append({row.integer(0), row.utf8(1)});
        }
        SqlRow update(connection.prepare("UPDATE " + table + " SET " + column + " = ? WHERE id = ?"));
        for (auto &[id, text] : clear) {
            update.bindBlobText(1, connection.cipher().seal(text, RecordBinding::secretContext(*field)));
            update.bindInt(2, id);
            StatementScope scope(update.statement());
            update.step();
            // Overwrites the clear text held in the list as soon as its sealed form is stored.
            text.fill('\0');
            ++sealed;
        }
    }
    return sealed;
}

// `seal` true seals the clear bases and cloud copies of the collections with secrets; false opens
// the sealed ones of the other collections (kept clear since), leaving those that do not open.
qint64 rewriteSyncStates(SqliteConnection &connection, bool seal) {
    struct State {
        QByteArray collection;
        qint64 id;
        QByteArray base, cloud;
    };
    QList<State> states;
    {
        SqlRow row(connection.prepare("SELECT collection, id, base, cloud FROM \"SyncState\""));
        StatementScope scope(row.statement());
        while (row.step()) {
            State state{row.utf8(0), row.integer(1), row.isNull(2) ? QByteArray() : row.utf8(2),
                        row.isNull(3) ? QByteArray() : row.utf8(3)};
            // One test serves both directions: sealing takes the collections with secrets, opening
            // takes the others. The names come from the rows themselves.
            if (SyncState::holdsSecrets(state.collection.constData()) == seal)
                states.append(std::move(state));
        }
    }
    qint64 rewritten = 0;
    for (const State &state : std::as_const(states)) {
        bool changed = false;
        // Both columns share the flag, so one changed value is enough to write the row. NULL and
        // empty text both arrive here empty and go back as NULL.
        const auto rewrite = [&](const QByteArray &json, const char *column) -> StoreValue {
            if (json.isEmpty())
                return StoreValue();
            const QByteArray where = SyncState::secretContext(state.collection.constData(), state.id, column);
            if (seal && !SecretCipher::isSealed(json)) {
                changed = true;
                return connection.cipher().seal(json, where);
            }
            if (!seal && SecretCipher::isSealed(json)) {
                if (std::optional<QByteArray> clear = connection.cipher().open(json, where)) {
                    changed = true;
                    return *clear;
                }
            }
            // Already in the wanted form, or sealed and not openable with this key: the bytes go
            // back as they were, so running this again changes nothing more.
            return json;
        };
        const StoreValue base = rewrite(state.base, "base");
        const StoreValue cloud = rewrite(state.cloud, "cloud");
        if (!changed)
            continue;
        SqlRow update(connection.prepare(
            "UPDATE \"SyncState\" SET base = ?, cloud = ? WHERE collection = ? AND id = ?"));
        update.bind(1, base);
        update.bind(2, cloud);
        update.bindBlobText(3, state.collection);
        update.bindInt(4, state.id);
        StatementScope scope(update.statement());
        update.step();
        ++rewritten;
    }
    return rewritten;
}
} // namespace

void create(SqliteConnection &connection) {
    connection.exec("CREATE TABLE IF NOT EXISTS \"StoreSecrets\" (name TEXT PRIMARY KEY, value TEXT)");
}

// A check that does not open and one that opens to another text both answer differs; absent means
// only that no check was ever stored.
KeyCheck checkKey(SqliteConnection &connection) {
    const std::optional<QByteArray> check = value(connection, "keyCheck");
    if (!check)
        return KeyCheck::absent;
    const std::optional<QByteArray> opened = connection.cipher().open(*check, kKeyCheckContext);
    return opened && *opened == kKeyCheckText ? KeyCheck::matches : KeyCheck::differs;
}

bool hasKeyCheck(SqliteConnection &connection) {
    {
        // The table is looked up first because a store may not have it yet, and this function must
        // not create it.
        SqlRow table(connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        table.bindText(1, QLatin1String(kTable));
        StatementScope scope(table.statement());
        if (!table.step())
            return false;
    }
    return value(connection, "keyCheck").has_value();
}

// Takes the cipher as an argument instead of the connection's own, so a key can be tried before it
// is chosen. The table must exist: ask hasKeyCheck first.
bool opensKeyCheck(SqliteConnection &connection, const SecretCipher &cipher) {
    const std::optional<QByteArray> check = value(connection, "keyCheck");
    const std::optional<QByteArray> opened = check ? cipher.open(*check, kKeyCheckContext) : std::nullopt;
    return opened && *opened == kKeyCheckText;
}

// The check has to be sealed with the same cipher as the values, or it would vouch for the wrong
// key.
void writeKeyCheck(SqliteConnection &connection) {
    setValue(connection, "keyCheck", connection.cipher().seal(kKeyCheckText, kKeyCheckContext));
}

qint64 sealClearValues(SqliteConnection &connection) {
    qint64 sealed = 0;
    // Collections without secret fields add 0. The sum mixes units: field values here, whole rows
    // from SyncState.
    forEachCollection([&]<class R>() { sealed += sealCollection<R>(connection); });
    return sealed + rewriteSyncStates(connection, true);
}

qint64 openPlainSyncStates(SqliteConnection &connection) {
    return rewriteSyncStates(connection, false);
}

QStringList dropUnreadable(SqliteConnection &connection) {
    // Starts from the list still waiting, so a key lost twice before an import does not forget the
    // collections of the first time.
    QStringList collections = loadAgain(connection);
    forEachCollection([&]<class R>() {
        const QList<const FieldDescriptor<R> *> fields = secretFields<R>();
        if (fields.isEmpty())
            return;
        const QByteArray table = '"' + QByteArray(R::collection) + '"';
        // Deletes first, so the update below only reaches the records kept for their waiting
        // edits.
        connection.exec("DELETE FROM " + table + " WHERE \"isToSynchronize\" = 0");
        QByteArray missing;
        // Joins one assignment per secret field; fields a and b give "a" = NULL, "b" = NULL.
        for (const FieldDescriptor<R> *field : fields)
            missing += QByteArray(missing.isEmpty() ? "" : ", ") + '"' + field->name + "\" = NULL";
        connection.exec("UPDATE " + table + " SET " + missing);
        if (!collections.contains(QLatin1String(R::collection)))
            collections << QLatin1String(R::collection);
    });
    // The bases and conflicts of records with secrets went with the key; those of the other
    // records are clear and stay (an open conflict stays open), but for any still sealed.
    QByteArray withSecrets;
    forEachCollection([&withSecrets]<class R>() {
        if (SyncState::holdsSecrets(R::collection))
            withSecrets += QByteArray(withSecrets.isEmpty() ? "'" : ", '") + R::collection + '\'';
    });
    // The columns are blobs, hence the casts before LIKE. The prefix test catches rows of
    // collections without secrets whose base or cloud copy is still sealed.
    connection.exec("DELETE FROM \"SyncState\" WHERE collection IN (" + withSecrets +
                    ") OR CAST(base AS TEXT) LIKE 'v1:%' OR CAST(cloud AS TEXT) LIKE 'v1:%'");
    // Stored as one text joined by commas, which loadAgain splits again, so a collection name must
    // not contain a comma.
    setValue(connection, "loadAgain", collections.join(u','));
    return collections;
}

QStringList loadAgain(SqliteConnection &connection) {
    return QString::fromUtf8(value(connection, "loadAgain").value_or(QByteArray()))
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void clearLoadAgain(SqliteConnection &connection) {
    connection.exec("DELETE FROM \"StoreSecrets\" WHERE name = 'loadAgain'");
}

} // namespace StoreSecrets
