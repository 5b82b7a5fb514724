#include "Store.h"

#include "Collections.h"
#include "RunLock.h"
#include "SearchIndex.h"
#include "SqlRow.h"
#include "StoreKey.h"
#include "StoreSecrets.h"
#include "SyncState.h"
#include "base/PrivateFiles.h"
#include "base/TS.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
constexpr int kSchemaVersion = 6;

template <class R> QByteArray sqlIdIndex() {
    return QByteArray(R::collection) + "_sqlId";
}

// The collection's secondary indexes as (name, statement that builds it when missing).
template <class R> QList<QPair<QByteArray, QByteArray>> indexDefinitions() {
    const QByteArray table = '"' + QByteArray(R::collection) + '"';
    QList<QPair<QByteArray, QByteArray>> definitions;
    for (const char *property : R::indexes) {
        // The unique index of the SQL id below serves its look-ups.
        if (HasSqlId<R> && qstrcmp(property, "externalIntId") == 0)
            continue;
        const QByteArray name = QByteArray(R::collection) + '_' + property;
        definitions.append(
            {name, "CREATE INDEX IF NOT EXISTS \"" + name + "\" ON " + table + " (\"" + property + "\")"});
        // Lists sort texts without regard to case; a second index serves that order.
        if (qstrcmp(RecordBinding::columnType(*findField<R>(property)), "TEXT") == 0)
            definitions.append({name + "_nocase", "CREATE INDEX IF NOT EXISTS \"" + name + "_nocase\" ON " +
                                                      table + " (\"" + property + "\" COLLATE NOCASE)"});
    }
    // One row per cloud record: the SQL id is unique once the cloud has given it.
    if constexpr (HasSqlId<R>)
        definitions.append({sqlIdIndex<R>(), "CREATE UNIQUE INDEX IF NOT EXISTS \"" + sqlIdIndex<R>() +
                                                 "\" ON " + table +
                                                 " (\"externalIntId\") WHERE \"externalIntId\" > 0"});
    return definitions;
}

// Rows of one cloud record that an older version could store twice become one: the row holding
// an edit waiting for export stays, else the newest. Answers what was done, for the log.
template <class R> QStringList foldDuplicateSqlIds(SqliteConnection &connection) {
    const QByteArray table = '"' + QByteArray(R::collection) + '"';
    QList<qint64> duplicated;
    {
        SqlRow row(connection.prepare(
            "SELECT \"externalIntId\" FROM " + table +
            " WHERE \"externalIntId\" > 0 GROUP BY \"externalIntId\" HAVING COUNT(*) > 1"));
        StatementScope scope(row.statement());
        while (row.step())
            duplicated << row.integer(0);
    }
    QStringList notes;
    for (const qint64 sqlId : std::as_const(duplicated)) {
        QList<qint64> rows;
        {
            SqlRow row(connection.prepare("SELECT id FROM " + table +
                                          " WHERE \"externalIntId\" = ? ORDER BY \"isToSynchronize\" DESC, "
                                          "\"modified\" DESC, id DESC"));
            row.bindInt(1, sqlId);
            StatementScope scope(row.statement());
            while (row.step())
                rows << row.integer(0);
        }
        for (qsizetype i = 1; i < rows.size(); ++i) {
            SqlRow row(connection.prepare("DELETE FROM " + table + " WHERE id = ?"));
            row.bindInt(1, rows[i]);
            StatementScope scope(row.statement());
            row.step();
            // Its base or conflict goes with it: a later row given that key must not inherit it.
            SyncState::forget(connection, R::collection, rows[i]);
        }
        notes << QStringLiteral("%1: %2 rows with the SQL id %3 folded into the row %4")
                     .arg(QLatin1String(R::collection))
                     .arg(rows.size())
                     .arg(sqlId)
                     .arg(rows.value(0));
    }
    return notes;
}

template <class R> void createCollection(SqliteConnection &connection) {
    const QByteArray table = '"' + QByteArray(R::collection) + '"';
    QByteArray sql = "CREATE TABLE IF NOT EXISTS " + table + " (id INTEGER PRIMARY KEY";
    for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
        sql += ", \"" + QByteArray(field->name) + "\" " + RecordBinding::columnType(*field);
    connection.exec(sql + ")");
}

// The index an import looks records up and writes them by while it loads: kept during a load.
// Kept through a load: the SQL id's, which the load looks records up by, and the edits' flag,
// which the load and the window's count of waiting edits read (one value, so it grows at its end
// and costs the load next to nothing; without it, each count walks the table being loaded).
template <class R> bool servesTheLoad(const QByteArray &indexName) {
    return indexName == QByteArray(R::collection) + "_externalIntId" || indexName == sqlIdIndex<R>() ||
           indexName == QByteArray(R::collection) + "_isToSynchronize";
}
} // namespace

QString Store::filePath(const QString &directory) {
    return QDir(directory).filePath(QLatin1String(kName) + QLatin1String(".sqlite"));
}

Store::Store(const QString &directory, Access access) : m_directory(directory) {
    try {
        const QString path = filePath(directory);
        if (access == Access::readOnly) {
            if (!QFileInfo::exists(path))
                throw StoreError(QStringLiteral("it does not exist"));
            m_connection = std::make_unique<SqliteConnection>(path, true);
            // The journal's texts are sealed too: the key is read as for writing, but none is made.
            m_connection->setCipher(StoreKey::forStore(path, keyOpensThis(), false).cipher);
            if (m_connection->userVersion() < kSchemaVersion)
                throw StoreError(QStringLiteral("it needs an upgrade, which waits until the program running "
                                                "an import or export in this data directory has ended"));
            return;
        }
        // Server passwords and database tokens live here: for the owner's eyes only, also when an
        // older version left the directory or the files open to others.
        if (!PrivateFiles::makeDirectory(directory))
            throw StoreError(QStringLiteral("the directory cannot be created"));
        // SQLite creates the file inside the private directory; its mode is narrowed by name, never
        // through a descriptor of our own: closing one would drop every lock SQLite holds on the
        // file in this process (POSIX locks are per process), and another process could then
        // delete the journal files under this one. SQLite gives the journal files the mode of
        // the store file; those an older version left looser are narrowed too.
        m_connection = std::make_unique<SqliteConnection>(path);
        for (const QString &file : QStringList{path, path + QStringLiteral("-wal"),
                                               path + QStringLiteral("-shm"), StoreKey::keyFilePath(path)})
            if (!PrivateFiles::restrictFile(file))
                throw StoreError(QStringLiteral("its files cannot be made private"));
        StoreKey::Loaded key = StoreKey::forStore(path, keyOpensThis());
        m_connection->setCipher(std::move(key.cipher));
        if (!key.note.isEmpty())
            m_notes << key.note;
        // Nothing when another process holds it: then nothing below may need to change the file.
        m_openingLease = RunLock::acquire(directory);
        m_opening = true;
        createSchema();
        buildIndexes();
        checkKey();
        m_opening = false;
        m_openingLease.reset();
    } catch (const StoreError &error) {
        m_openingLease.reset();
        m_connection.reset();
        throw StoreError(QStringLiteral("Cannot open the local store \"%1\" in %2: %3")
                             .arg(QLatin1String(kName), directory, error.message()));
    }
}

StoreKey::Opens Store::keyOpensThis() {
    SqliteConnection &connection = *m_connection;
    if (!StoreSecrets::hasKeyCheck(connection))
        return {};
    return
        [&connection](const SecretCipher &cipher) { return StoreSecrets::opensKeyCheck(connection, cipher); };
}

void Store::mayChange(const char *what) const {
    if (m_opening && !m_openingLease)
        throw StoreError(QStringLiteral("it needs %1, which waits until the program running an import or "
                                        "export in this data directory has ended")
                             .arg(QLatin1String(what)));
}

Store::~Store() = default;

void Store::close() {
    m_connection.reset();
}

SqliteConnection &Store::connection() {
    if (!m_connection)
        throw StoreError(QStringLiteral("The local store is closed"));
    return *m_connection;
}

void Store::createSchema() {
    // One step per schema version, each in its own transaction.
    const int version = m_connection->userVersion();
    if (version >= kSchemaVersion)
        return;
    mayChange("an upgrade");
    if (version < 1) {
        WriteTransaction transaction(*this);
        forEachCollection([this]<class R>() { createCollection<R>(*m_connection); });
        m_connection->exec("PRAGMA user_version = 1");
        m_touched.clear();
        transaction.commit();
    }
    if (version < 2) {
        WriteTransaction transaction(*this);
        forEachCollection([this]<class R>() {
            if constexpr (HasSearchIndex<R>)
                SearchIndex::create<R>(*m_connection);
        });
        m_connection->exec("PRAGMA user_version = 2");
        m_touched.clear();
        transaction.commit();
    }
    if (version < 3) {
        WriteTransaction transaction(*this);
        SyncState::create(*m_connection);
        m_connection->exec("PRAGMA user_version = 3");
        m_touched.clear();
        transaction.commit();
    }
    if (version < 4) {
        // The search index with end marks, which short terms need: made again from the records.
        WriteTransaction transaction(*this);
        forEachCollection([this]<class R>() {
            if constexpr (HasSearchIndex<R>) {
                SearchIndex::dropTriggers<R>(*m_connection);
                SearchIndex::create<R>(*m_connection);
            }
        });
        m_connection->exec("PRAGMA user_version = 4");
        m_touched.clear();
        transaction.commit();
    }
    if (version < 5)
        sealSecrets();
    if (version < 6) {
        // The bases and conflicts of records without secrets are kept clear from now on: a lost
        // key no longer takes them away. Those sealed under a key other than this one stay sealed
        // (they read as none, as before).
        WriteTransaction transaction(*this);
        StoreSecrets::openPlainSyncStates(*m_connection);
        m_connection->exec("PRAGMA user_version = 6");
        m_touched.clear();
        transaction.commit();
    }
}

void Store::sealSecrets() {
    qint64 sealed = 0;
    {
        // The clear values sealed here are wiped from the pages they leave.
        m_connection->exec("PRAGMA secure_delete = ON");
        WriteTransaction transaction(*this);
        StoreSecrets::create(*m_connection);
        StoreSecrets::writeKeyCheck(*m_connection);
        sealed = StoreSecrets::sealClearValues(*m_connection);
        m_connection->exec("PRAGMA user_version = 5");
        m_touched.clear();
        transaction.commit();
        m_connection->exec("PRAGMA secure_delete = OFF");
    }
    if (sealed == 0)
        return;
    // No clear copy stays behind: the file is written anew without free pages, and the log of
    // writes that held them is emptied.
    m_connection->exec("VACUUM");
    m_connection->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    m_notes << QStringLiteral("%1 stored passwords, connection strings and tokens sealed").arg(sealed);
}

void Store::checkKey() {
    if (StoreSecrets::checkKey(*m_connection) == StoreSecrets::KeyCheck::matches)
        return;
    mayChange("the check of its key");
    WriteTransaction transaction(*this);
    // Looked at again under the writer lock: another connection may have just done it.
    switch (StoreSecrets::checkKey(*m_connection)) {
    case StoreSecrets::KeyCheck::matches:
        return;
    case StoreSecrets::KeyCheck::absent:
        StoreSecrets::create(*m_connection);
        break;
    case StoreSecrets::KeyCheck::differs:
        for (const QString &collection : StoreSecrets::dropUnreadable(*m_connection))
            m_touched.insert(collection);
        m_notes << TS::l(QStringLiteral(
            "The key of the stored passwords, connection strings and tokens was not found (the local "
            "store was copied without it, or the keyring was emptied): they read as empty until the next "
            "import brings them back from the cloud"));
        break;
    }
    StoreSecrets::writeKeyCheck(*m_connection);
    transaction.commit();
}

QStringList Store::collectionsToLoadAgain() {
    return StoreSecrets::loadAgain(connection());
}

void Store::loadedAgain() {
    WriteTransaction transaction(*this);
    StoreSecrets::clearLoadAgain(connection());
    transaction.commit();
}

void Store::buildIndexes() {
    // Looked at first, so that an open takes the writer lock only when there is work to do.
    QSet<QByteArray> present;
    {
        SqlRow row(
            m_connection->prepare("SELECT name FROM sqlite_master WHERE type IN ('index', 'trigger')"));
        StatementScope scope(row.statement());
        while (row.step())
            present.insert(row.utf8(0));
    }
    QList<std::function<void()>> missing;
    forEachCollection([&]<class R>() {
        if constexpr (HasSqlId<R>)
            if (!present.contains(sqlIdIndex<R>()))
                missing.append([this] {
                    m_notes += foldDuplicateSqlIds<R>(*m_connection);
                    // An older version's plain index of the SQL id, which the unique one replaces.
                    m_connection->exec("DROP INDEX IF EXISTS \"" + QByteArray(R::collection) +
                                       "_externalIntId\"");
                });
        for (const auto &definition : indexDefinitions<R>())
            if (!present.contains(definition.first))
                missing.append([this, statement = definition.second] { m_connection->exec(statement); });
        // The search index, filled again from the whole table, when its triggers are gone.
        if constexpr (HasSearchIndex<R>)
            if (!present.contains(SearchIndex::textTable(R::collection) + "_insert"))
                missing.append([this] { SearchIndex::create<R>(*m_connection); });
    });
    if (missing.isEmpty())
        return;
    mayChange("its indexes built");
    WriteTransaction transaction(*this);
    for (const std::function<void()> &build : std::as_const(missing))
        build();
    transaction.commit();
}

void Store::dropIndexesForLoad(const char *collection) {
    WriteTransaction transaction(*this);
    forEachCollection([this, collection]<class R>() {
        if (qstrcmp(R::collection, collection) != 0)
            return;
        for (const auto &[name, statement] : indexDefinitions<R>())
            if (!servesTheLoad<R>(name))
                m_connection->exec("DROP INDEX IF EXISTS \"" + name + '"');
        if constexpr (HasSearchIndex<R>) {
            const QByteArray text = SearchIndex::textTable(R::collection);
            SearchIndex::dropTriggers<R>(*m_connection);
            m_connection->exec("DROP INDEX IF EXISTS \"" + text + "_order\"");
            m_connection->exec("DELETE FROM \"" + text + '"');
        }
    });
    transaction.commit();
}

bool Store::hasSearchIndex(const char *collection) {
    static const QByteArray sql = "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?";
    SqlRow row(connection().prepareStatic(sql));
    row.bindBlobText(1, SearchIndex::textTable(collection) + "_insert");
    StatementScope scope(row.statement());
    return row.step();
}

void Store::afterTransaction(std::function<void()> work) {
    if (m_transactionDepth == 0) {
        work();
        return;
    }
    m_afterTransaction.append(std::move(work));
}

void Store::runAfterTransaction() {
    while (!m_afterTransaction.isEmpty() && m_transactionDepth == 0) {
        const std::function<void()> work = m_afterTransaction.takeFirst();
        try {
            work();
        } catch (...) {
            // Its own failures are its business; the transaction it followed is over.
        }
    }
}

void Store::clearAll(bool keepEdits) {
    WriteTransaction transaction(*this);
    forEachCollection([this, keepEdits]<class R>() {
        QByteArray sql = "DELETE FROM \"" + QByteArray(R::collection) + '"';
        if constexpr (requires(R r) { r.isToSynchronize; })
            if (keepEdits)
                sql += " WHERE \"isToSynchronize\" = 0";
        connection().exec(sql);
        // What is kept beside the records goes with them.
        connection().exec("DELETE FROM \"" + QByteArray(SyncState::kTable) + "\" WHERE collection = '" +
                          QByteArray(R::collection) + "' AND id NOT IN (SELECT id FROM \"" +
                          QByteArray(R::collection) + "\")");
        touch(R::collection);
    });
    transaction.commit();
}

const QStringList &Store::collectionNames() {
    static const QStringList names = [] {
        QStringList list;
        forEachCollection([&list]<class R>() { list.append(QLatin1String(R::collection)); });
        return list;
    }();
    return names;
}

int storeChanges(Store &store) {
    return sqlite3_changes(store.connection().handle());
}
