/*
 * Keeps the cloud tables in an SQLite file, each record as a JSON text beside the columns used for
 * searching. Writes share one connection under the write mutex, those of records inside a
 * Transaction; reads borrow read-only connections from a pool and go on meanwhile. A stored record
 * takes the next version number and, when new, the next SQL id of its table. These counters exist
 * twice: write advances the pending copies, commit publishes them, rollback resets them. open must
 * come first, as it sets the path, the tables and the counters.
 */
#include "CloudStore.h"

#include "CloudDate.h"

#include <QJsonDocument>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>

namespace {

// The size at which a piece of a list ends. The record that reaches it is still written whole, so
// a piece can be larger.
constexpr size_t kPieceBytes = size_t{256} * 1024;
// Limits the connections kept for reuse, not the ones in use: a seventeenth simultaneous reader is
// opened all the same and closed when it comes back.
constexpr size_t kMaxIdleReaders = 16;

// Resets a cached statement when the scope ends, whatever happened in between.
class Use {
public:
    explicit Use(sqlite3_stmt *stmt) : m_stmt(stmt) {}
    ~Use() {
        // A reset keeps the bound values, so they are cleared separately: a parameter that the
        // next call leaves out is then NULL and not a leftover.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;
    sqlite3_stmt *operator*() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt;
};

// SQLite keeps only the message of the latest call on a connection, so this has to be asked before
// the connection is used again.
QString sqliteError(sqlite3 *db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// A statement prepared for one call, finalized when the scope ends. The reads prepare it in the
// constructor, which throws: a failed read is a fault, answered 500 where the request is handled.
// The writes prepare() it, and their failures travel as texts.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql) {
        QString error;
        if (!prepare(db, sql, &error)) {
            // The destructor does not run after a throw from the constructor. Nothing is left to
            // finalize, because SQLite sets the statement to null when preparing fails.
            throw std::runtime_error(error.toStdString());
        }
    }
    bool prepare(sqlite3 *db, const QString &sql, QString *error) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
            *error = sqliteError(db);
            return false;
        }
        return true;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *operator*() const { return m_stmt; }
    // Passes ownership to the caller; the destructor then finalizes null, which SQLite ignores.
    sqlite3_stmt *release() { return std::exchange(m_stmt, nullptr); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

bool execOn(sqlite3 *db, const char *sql, QString *error) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        *error = message ? QString::fromUtf8(message) : QStringLiteral("unknown SQLite error");
        // The message was allocated by SQLite and has to go back through its own free function,
        // after the text has been copied.
        sqlite3_free(message);
        return false;
    }
    return true;
}

void bindText(sqlite3_stmt *stmt, int index, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take a copy, which is needed because `utf8` is gone when this
    // function returns.
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void bindValues(sqlite3_stmt *stmt, const QList<SqlValue> &values, int first = 1) {
    int i = first;
    for (const SqlValue &v : values) {
        if (const qint64 *n = std::get_if<qint64>(&v)) {
            sqlite3_bind_int64(stmt, i, *n);
        } else {
            bindText(stmt, i, std::get<QString>(v));
        }
        ++i;
    }
}

// A value that is no text or no readable date becomes NULL in the column instead of an error; the
// JSON of the record still holds it as it was.
void bindOptionalInstant(sqlite3_stmt *stmt, int index, const QJsonValue &value) {
    const auto instant = value.isString() ? CloudDate::parse(value.toString()) : std::nullopt;
    if (instant) {
        sqlite3_bind_int64(stmt, index, *instant);
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

// Quotes inside the name are not escaped, so pass only names that come from a TableDef.
QString quoted(const QString &table) {
    return QLatin1Char('"') + table + QLatin1Char('"');
}

// The order of the parts, filter, version, date, is a contract with bindWhere, which numbers the
// parameters the same way. The filter is joined with AND as it stands, so an OR at its top level
// must already be in parentheses.
QString whereClause(const SqlCondition &condition, std::optional<qint64> afterVersion,
                    std::optional<qint64> modifiedAfter) {
    QStringList parts;
    if (!condition.sql.isEmpty()) {
        parts << condition.sql;
    }
    if (afterVersion) {
        parts << QStringLiteral("ctversion > ?");
    }
    if (modifiedAfter) {
        parts << QStringLiteral("modified > ?");
    }
    return parts.isEmpty() ? QString() : QLatin1String(" WHERE ") + parts.join(QLatin1String(" AND "));
}

void bindWhere(sqlite3_stmt *stmt, const SqlCondition &condition, std::optional<qint64> afterVersion,
               std::optional<qint64> modifiedAfter) {
    bindValues(stmt, condition.params);
    // SQLite counts parameters from 1: after a filter with two values the version is parameter 3
    // and the date 4, or the date is 3 when there is no version.
    int next = int(condition.params.size()) + 1;
    if (afterVersion) {
        sqlite3_bind_int64(stmt, next++, *afterVersion);
    }
    if (modifiedAfter) {
        sqlite3_bind_int64(stmt, next++, *modifiedAfter);
    }
}

// The records of one query as a JSON array, a piece at a time; the statement's snapshot keeps the
// answer consistent while writers go on.
class RecordStream : public BodySource {
public:
    // Takes ownership of `stmt`, which must have been prepared on `reader`.
    RecordStream(std::shared_ptr<sqlite3> reader, sqlite3_stmt *stmt)
        : m_reader(std::move(reader)), m_stmt(stmt) {}
    // The statement goes before m_reader, which is released after this body: a connection must not
    // return to the idle pool with a statement still open on it.
    ~RecordStream() override { sqlite3_finalize(m_stmt); }

    bool next(std::string *out) override {
        // A piece more, whatever `out` holds already (materialize() gathers them all in one).
        const size_t end = out->size() + kPieceBytes;
        // The extra 4096 bytes are room for the record that crosses the limit; a longer one just
        // makes the string grow.
        out->reserve(end + 4096);
        // Written before the first step, so that a query without rows still gives "[]".
        if (!m_opened) {
            *out += '[';
            m_opened = true;
        }
        while (out->size() < end) {
            const int rc = sqlite3_step(m_stmt);
            // False marks the last piece, which may well hold records. The caller has to stop
            // there, since another call would step the finished statement again.
            if (rc == SQLITE_DONE) {
                *out += ']';
                return false;
            }
            if (rc != SQLITE_ROW) {
                throw std::runtime_error(sqlite3_errmsg(m_reader.get()));
            }
            if (m_rows++ > 0) {
                *out += ',';
            }
            out->append(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, 0)),
                        size_t(sqlite3_column_bytes(m_stmt, 0)));
        }
        return true;
    }

private:
    std::shared_ptr<sqlite3> m_reader;
    sqlite3_stmt *m_stmt;
    qint64 m_rows = 0;
    bool m_opened = false;
};

} // namespace

// The write statements of one table, prepared on m_db at the first write to it and owned by
// m_statements until the store is destroyed.
struct CloudStore::TableStatements {
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *update = nullptr;
    sqlite3_stmt *exists = nullptr;
};

CloudStore::CloudStore() = default;

CloudStore::~CloudStore() {
    // sqlite3_close refuses a connection that still has statements, so the cached ones are
    // finalized first.
    for (TableStatements *s : std::as_const(m_statements)) {
        sqlite3_finalize(s->insert);
        sqlite3_finalize(s->update);
        sqlite3_finalize(s->exists);
        delete s;
    }
    if (m_db) {
        sqlite3_close(m_db);
    }
    // Only connections that have come back are listed here. The others return through a deleter
    // that uses this store, so lists and other reads must have ended before it is destroyed.
    for (sqlite3 *db : m_idleReaders) {
        sqlite3_close(db);
    }
}

// Meant to run once, before other threads use the store: reader takes m_path without a lock.
bool CloudStore::open(const QString &path, QString *error) {
    std::lock_guard lock(m_writeMutex);
    m_path = path;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(m_db)));
        // m_db is not closed here: SQLite can hand out a connection even when opening fails, and
        // the destructor closes it.
        return false;
    }
    const auto run = [&](const QString &sql) { return exec(sql.toUtf8().constData(), error); };
    // WAL lets readers keep their snapshot while this connection writes. The mode is stored in the
    // database file, so the read-only connections need not set it, while the busy timeout belongs
    // to one connection and is set again in reader.
    if (!exec("PRAGMA journal_mode=WAL", error) || !exec("PRAGMA synchronous=NORMAL", error) ||
        !exec("PRAGMA busy_timeout=5000", error) ||
        !exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", error) ||
        !exec("CREATE TABLE IF NOT EXISTS credential(login TEXT PRIMARY KEY, salt BLOB NOT NULL, "
              "hash BLOB NOT NULL, iterations INTEGER NOT NULL)",
              error)) {
        return false;
    }
    for (const TableDef &t : TableSchema::tables()) {
        const QString name = quoted(t.name);
        // The "json" column is what clients get back; the others repeat fields of it, or the
        // version, for filters, limits and order. write has to keep both in step.
        if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(sqlid INTEGER PRIMARY KEY, "
                                "ctversion INTEGER NOT NULL, deleted INTEGER NOT NULL, modified INTEGER, "
                                "created INTEGER, login TEXT, reseller_id INTEGER, company_id INTEGER, "
                                "json TEXT NOT NULL)")
                     .arg(name)) ||
            !run(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_ctversion\" ON %2(ctversion)")
                     .arg(t.name, name)) ||
            !run(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_modified\" ON %2(modified)")
                     .arg(t.name, name))) {
            return false;
        }
        if (t.name == QLatin1String("adminuser") &&
            !exec("CREATE INDEX IF NOT EXISTS adminuser_login ON adminuser(login)", error)) {
            return false;
        }
    }
    return loadCounters(error);
}

// Lends a connection to one caller at a time. A new one is opened outside the lock, so that
// opening a file does not hold up those who find an idle one.
CloudStore::Reader CloudStore::reader() {
    sqlite3 *db = nullptr;
    {
        std::lock_guard lock(m_readersMutex);
        if (!m_idleReaders.empty()) {
            db = m_idleReaders.back();
            m_idleReaders.pop_back();
        }
    }
    if (!db) {
        // NOMUTEX drops SQLite's own locking per connection: a reader may pass from thread to
        // thread but must not be used by two at once.
        if (sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // The message belongs to the connection, so it is copied before the close.
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
        sqlite3_busy_timeout(db, 5000);
    }
    // Runs when the borrower lets go of the connection, on whatever thread that happens, hence the
    // lock.
    return Reader(db, [this](sqlite3 *done) {
        std::lock_guard lock(m_readersMutex);
        if (m_idleReaders.size() < kMaxIdleReaders) {
            m_idleReaders.push_back(done);
        } else {
            sqlite3_close(done);
        }
    });
}

bool CloudStore::exec(const char *sql, QString *error) {
    return execOn(m_db, sql, error);
}

// m_statements has no lock of its own: the caller must hold the write mutex, as every Transaction
// does.
CloudStore::TableStatements *CloudStore::statements(const TableDef &table, QString *error) {
    if (TableStatements *ready = m_statements.value(table.name)) {
        return ready;
    }
    const QString name = quoted(table.name);
    Statement insert;
    Statement update;
    Statement exists;
    // Both writes give the parameters the same numbers, 1 for the id up to 9 for the JSON, so that
    // write can bind either statement with the same code. A new column has to go into both at the
    // same position.
    if (!insert.prepare(m_db,
                        QStringLiteral("INSERT INTO %1(sqlid, ctversion, deleted, modified, created, login, "
                                       "reseller_id, company_id, json) VALUES(?,?,?,?,?,?,?,?,?)")
                            .arg(name),
                        error) ||
        !update.prepare(m_db,
                        QStringLiteral("UPDATE %1 SET ctversion=?2, deleted=?3, modified=?4, created=?5, "
                                       "login=?6, reseller_id=?7, company_id=?8, json=?9 WHERE sqlid=?1")
                            .arg(name),
                        error) ||
        !exists.prepare(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE sqlid=?").arg(name), error)) {
        return nullptr;
    }
    // Ownership moves only after all three are prepared; when one fails, the Statement objects
    // finalize those that succeeded.
    auto *s = new TableStatements{insert.release(), update.release(), exists.release()};
    m_statements.insert(table.name, s);
    return s;
}

bool CloudStore::loadCounters(QString *error) {
    Statement version;
    if (!version.prepare(m_db, QStringLiteral("SELECT value FROM meta WHERE key='ctversion'"), error)) {
        return false;
    }
    // A new database has no such row: the version starts at 0 and the first record written gets 1.
    m_pendingVersion = sqlite3_step(*version) == SQLITE_ROW ? sqlite3_column_int64(*version, 0) : 0;
    for (const TableDef &t : TableSchema::tables()) {
        Statement max;
        // The greatest ids are read from the rows, not saved like the version. An empty table
        // gives 0, so its first record gets id 1.
        if (!max.prepare(m_db, QStringLiteral("SELECT coalesce(max(sqlid), 0) FROM %1").arg(quoted(t.name)),
                         error)) {
            return false;
        }
        if (sqlite3_step(*max) != SQLITE_ROW) {
            *error = sqliteError(m_db);
            return false;
        }
        m_pendingMaxSqlId[t.name] = sqlite3_column_int64(*max, 0);
    }
    std::lock_guard lock(m_countersMutex);
    m_version = m_pendingVersion;
    m_maxSqlId = m_pendingMaxSqlId;
    return true;
}

CloudStore::Transaction::Transaction(CloudStore &store, QString *error)
    : m_store(store), m_lock(store.m_writeMutex) {
    // The write mutex is already held here and stays held until after the destructor has rolled
    // back. IMMEDIATE takes SQLite's write lock at once, so a conflict with another process shows
    // now and not at the first write. Callers must check isOpen, as a failure does not throw.
    m_open = m_store.exec("BEGIN IMMEDIATE", error);
}

CloudStore::Transaction::~Transaction() {
    if (m_open) {
        m_store.rollback();
    }
}

// After a failed commit m_open stays true, so that the destructor rolls back and resets the
// pending counters.
bool CloudStore::Transaction::commit(QString *error) {
    if (!m_open || !m_store.commit(error)) {
        return false;
    }
    m_open = false;
    return true;
}

// Saves the version with the records and only then lets readers see the new counters.
bool CloudStore::commit(QString *error) {
    Statement save;
    if (!save.prepare(m_db,
                      QStringLiteral("INSERT INTO meta(key, value) VALUES('ctversion', ?) "
                                     "ON CONFLICT(key) DO UPDATE SET value=excluded.value"),
                      error)) {
        return false;
    }
    sqlite3_bind_int64(*save, 1, m_pendingVersion);
    if (sqlite3_step(*save) != SQLITE_DONE) {
        *error = sqliteError(m_db);
        return false;
    }
    if (!exec("COMMIT", error)) {
        return false;
    }
    std::lock_guard lock(m_countersMutex);
    m_version = m_pendingVersion;
    m_maxSqlId = m_pendingMaxSqlId;
    return true;
}

// Undoes the transaction under way and forgets its counters. SQLite may have ended a failed
// transaction itself already; then there is nothing left to undo.
void CloudStore::rollback() {
    if (!sqlite3_get_autocommit(m_db)) {
        QString ignored;
        exec("ROLLBACK", &ignored);
    }
    std::lock_guard lock(m_countersMutex);
    // Versions and ids given to the undone records are free again; the next transaction hands out
    // the same numbers.
    m_pendingVersion = m_version;
    m_pendingMaxSqlId = m_maxSqlId;
}

// Needs an open Transaction, since it uses the cached statements and moves the pending counters.
// False means that SQLite failed and the transaction should be dropped; true with `applied` false
// means that an update named an id that does not exist.
bool CloudStore::write(const TableDef &table, QJsonObject record, qint64 modifiedMicroseconds,
                       WriteResult *result, QString *error) {
    *result = {};
    TableStatements *s = statements(table, error);
    if (!s) {
        return false;
    }
    // An id of 0, or none, asks for an insert; any other asks for an update of that record.
    qint64 sqlId = record.value(QLatin1String("sqlId")).toInteger();
    const bool isInsert = sqlId == 0;
    if (!isInsert) {
        Use exists(s->exists);
        sqlite3_bind_int64(*exists, 1, sqlId);
        if (sqlite3_step(*exists) != SQLITE_ROW) {
            return true; // no such record: not applied
        }
    } else {
        // Counts from the pending value, so that several inserts of one transaction follow each
        // other before any is published: after 7 come 8 and 9.
        sqlId = m_pendingMaxSqlId.value(table.name) + 1;
    }
    const QString modified = CloudDate::format(modifiedMicroseconds);
    record.insert(QLatin1String("sqlId"), sqlId);
    // The server's time replaces whatever the client sent, in the JSON here and in the column
    // below.
    record.insert(QLatin1String("modified"), modified);
    if (isInsert && record.value(QLatin1String("created")).isNull()) {
        record.insert(QLatin1String("created"), modified);
    }
    const QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);

    Use stmt(isInsert ? s->insert : s->update);
    sqlite3_bind_int64(*stmt, 1, sqlId);
    // The counter itself moves only after the step has succeeded, so a failed write uses up no
    // version.
    sqlite3_bind_int64(*stmt, 2, m_pendingVersion + 1);
    sqlite3_bind_int(*stmt, 3, record.value(QLatin1String("deleted")).toBool() ? 1 : 0);
    sqlite3_bind_int64(*stmt, 4, modifiedMicroseconds);
    bindOptionalInstant(*stmt, 5, record.value(QLatin1String("created")));
    // In the other tables parameter 6 stays unbound and is stored as NULL, like parameter 8 in a
    // table without a company.
    if (table.name == QLatin1String("adminuser")) {
        bindText(*stmt, 6, record.value(QLatin1String("login")).toString());
    }
    sqlite3_bind_int64(*stmt, 7, record.value(QLatin1String("reseller_Id")).toInteger());
    if (table.hasCompany) {
        sqlite3_bind_int64(*stmt, 8, record.value(QLatin1String("company_Id")).toInteger());
    }
    // SQLITE_STATIC saves the copy of a possibly large text. This works because `json` is declared
    // before `stmt` and therefore outlives the binding.
    sqlite3_bind_text(*stmt, 9, json.constData(), int(json.size()), SQLITE_STATIC);
    if (sqlite3_step(*stmt) != SQLITE_DONE) {
        *error = sqliteError(m_db);
        return false;
    }
    ++m_pendingVersion;
    if (isInsert) {
        m_pendingMaxSqlId[table.name] = sqlId;
    }
    *result = {true, record};
    return true;
}

std::shared_ptr<BodySource> CloudStore::list(const TableDef &table, const SqlCondition &condition,
                                             std::optional<qint64> afterVersion) {
    Reader db = reader();
    // Changes since a version are few rows of a big table: the planner, left alone, walks the whole
    // table in SQL-id order to spare itself a sort.
    const QString source = afterVersion && condition.sql.isEmpty()
                               ? quoted(table.name) + QLatin1String(" INDEXED BY ") +
                                     quoted(table.name + QLatin1String("_ctversion"))
                               : quoted(table.name);
    // INDEXED BY is an order, not a hint: preparing fails when there is no such index, so the name
    // has to match the one made in open, such as "adminuser_ctversion".
    Statement stmt(db.get(), QLatin1String("SELECT json FROM ") + source +
                                 whereClause(condition, afterVersion, std::nullopt) +
                                 QLatin1String(" ORDER BY sqlid"));
    bindWhere(*stmt, condition, afterVersion, std::nullopt);
    // The connection moves into the stream and stays borrowed until the stream is destroyed, not
    // just until this call returns.
    return std::make_shared<RecordStream>(std::move(db), stmt.release());
}

// Checks all records before it takes the write lock, then writes them in one transaction. With
// `transaction` set, one malformed record refuses the call; without it, that record is skipped and
// the others are stored.
WriteStatus CloudStore::postList(const TableDef &table, const QJsonArray &records, bool transaction,
                                 QJsonArray *answer, QString *error) {
    // A record that is not applied comes back as sent: "sqlId" 0 for an insert, "modified" null
    // for an update, so that the client keeps it for the next export.
    auto notApplied = [&](const QJsonValue &sent) {
        const QJsonObject object = sent.toObject();
        QJsonObject out;
        QString ignored;
        // A record that cannot be normalized is answered with the table's defaults and its own id,
        // so that the answer still has one entry per record, in the order sent.
        if (!TableSchema::normalize(table, object, &out, &ignored)) {
            out = TableSchema::defaults(table);
            const QJsonValue id = object.value(QLatin1String("sqlId"));
            out.insert(QLatin1String("sqlId"), id.toInteger(0));
        }
        out.insert(QLatin1String("modified"), QJsonValue::Null);
        return out;
    };

    QList<QJsonObject> normalized;
    QList<bool> valid;
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject out;
        QString why = QStringLiteral("not a JSON object");
        const bool ok =
            records.at(i).isObject() && TableSchema::normalize(table, records.at(i).toObject(), &out, &why);
        if (!ok && transaction) {
            *error = QStringLiteral("record %1: %2").arg(i + 1).arg(why);
            return WriteStatus::refused;
        }
        // A malformed record keeps its place, so that one index fits `records`, `normalized` and
        // `valid`.
        normalized << out;
        valid << ok;
    }

    QJsonArray result;
    bool allApplied = true;
    bool written = true;
    {
        Transaction writing(*this, error);
        if (!writing.isOpen()) {
            return WriteStatus::failed;
        }
        // One time for the whole call: every record stored by it carries the same "modified".
        const qint64 now = CloudDate::nowMicroseconds();
        for (qsizetype i = 0; i < records.size() && written; ++i) {
            WriteResult one;
            // A malformed record or an unknown id leaves `written` true and `applied` false, so
            // the loop goes on; only a failure of SQLite ends it.
            written = !valid.at(i) || write(table, normalized.at(i), now, &one, error);
            allApplied = allApplied && one.applied;
            result.append(one.applied ? one.stored : notApplied(records.at(i)));
        }
        // With `transaction` set, a single record not applied skips the commit, and leaving the
        // block then undoes the others.
        if (written && (!transaction || allApplied)) {
            written = writing.commit(error);
        }
        if (!written && !transaction) {
            return WriteStatus::failed; // the guard undoes what was written
        }
    }
    // Once the transaction has opened, an all-or-nothing call ends in `done` even when SQLite
    // failed: the client sees every record as not applied. Without `transaction` the same failure
    // has already returned `failed`.
    if (transaction && (!written || !allApplied)) {
        // All or nothing: the guard undid every write, and no record is reported applied.
        result = QJsonArray();
        for (const QJsonValue &sent : records) {
            result.append(notApplied(sent));
        }
    }
    *answer = result;
    return WriteStatus::done;
}

WriteStatus CloudStore::insertOne(const TableDef &table, const QJsonObject &record, qint64 *sqlId,
                                  QString *error) {
    QJsonObject normalized;
    if (!TableSchema::normalize(table, record, &normalized, error)) {
        return WriteStatus::refused;
    }
    if (normalized.value(QLatin1String("sqlId")).toInteger() != 0) {
        *error = QStringLiteral("a record to insert must have \"sqlId\" 0");
        return WriteStatus::refused;
    }
    Transaction writing(*this, error);
    WriteResult written;
    // Stops at the first of the three that fails; the return then destroys `writing`, which rolls
    // back whatever had begun.
    if (!writing.isOpen() || !write(table, normalized, CloudDate::nowMicroseconds(), &written, error) ||
        !writing.commit(error)) {
        return WriteStatus::failed;
    }
    *sqlId = written.stored.value(QLatin1String("sqlId")).toInteger();
    return WriteStatus::done;
}

// Gives the last committed version; records of a transaction still under way do not show.
qint64 CloudStore::currentVersion() {
    std::lock_guard lock(m_countersMutex);
    return m_version;
}

SyncInfo CloudStore::syncInfo(const TableDef &table, const SqlCondition &condition,
                              std::optional<qint64> afterVersion, std::optional<qint64> modifiedAfter) {
    SyncInfo info;
    {
        // Read first: a record committed meanwhile may then be counted under a smaller greatest id,
        // never the other way round.
        std::lock_guard lock(m_countersMutex);
        // The greatest id of the whole table, whatever the filter and limits are; only the count
        // follows those.
        info.maxSqlId = m_maxSqlId.value(table.name);
    }
    Reader db = reader();
    Statement stmt(db.get(), QLatin1String("SELECT count(*) FROM ") + quoted(table.name) +
                                 whereClause(condition, afterVersion, modifiedAfter));
    bindWhere(*stmt, condition, afterVersion, modifiedAfter);
    if (sqlite3_step(*stmt) == SQLITE_ROW) {
        info.count = sqlite3_column_int64(*stmt, 0);
    }
    return info;
}

qint64 CloudStore::recordCount(const TableDef &table) {
    return syncInfo(table, {}, std::nullopt, std::nullopt).count;
}

std::optional<StoredCredential> CloudStore::credential(const QString &login) {
    // Declared before the statement and so destroyed after it: the connection goes back to the
    // pool with nothing open. The other reads keep the same order.
    Reader db = reader();
    Statement stmt(db.get(), QStringLiteral("SELECT salt, hash, iterations FROM credential WHERE login=?"));
    bindText(*stmt, 1, login);
    if (sqlite3_step(*stmt) != SQLITE_ROW) {
        return std::nullopt;
    }
    StoredCredential c;
    // The bytes belong to the statement and last only until it is finalized, so QByteArray copies
    // them.
    c.salt =
        QByteArray(static_cast<const char *>(sqlite3_column_blob(*stmt, 0)), sqlite3_column_bytes(*stmt, 0));
    c.hash =
        QByteArray(static_cast<const char *>(sqlite3_column_blob(*stmt, 1)), sqlite3_column_bytes(*stmt, 1));
    c.iterations = sqlite3_column_int(*stmt, 2);
    return c;
}

// A single statement commits by itself, so the write mutex is enough without a Transaction. An
// existing login is replaced, and the version stays as it is, because credentials are not
// synchronised records.
bool CloudStore::setCredential(const QString &login, const StoredCredential &credential, QString *error) {
    std::lock_guard lock(m_writeMutex);
    Statement stmt;
    if (!stmt.prepare(m_db,
                      QStringLiteral("INSERT OR REPLACE INTO credential(login, salt, hash, iterations) "
                                     "VALUES(?,?,?,?)"),
                      error)) {
        return false;
    }
    bindText(*stmt, 1, login);
    sqlite3_bind_blob(*stmt, 2, credential.salt.constData(), int(credential.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(*stmt, 3, credential.hash.constData(), int(credential.hash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(*stmt, 4, credential.iterations);
    if (sqlite3_step(*stmt) != SQLITE_DONE) {
        *error = sqliteError(m_db);
        return false;
    }
    return true;
}

// Inserts into the caller's transaction with a date of the caller's choice. It neither normalizes
// the record nor commits: both are up to the caller. Ids start at 1, so 0 can stand for failure.
qint64 CloudStore::insertSeeded(Transaction &transaction, const TableDef &table, QJsonObject record,
                                qint64 modifiedMicroseconds, QString *error) {
    if (!transaction.isOpen()) {
        *error = QStringLiteral("no transaction is open");
        return 0;
    }
    // Clears any id the record brought along, so that write inserts it under the next free one.
    record.insert(QLatin1String("sqlId"), 0);
    WriteResult written;
    if (!write(table, std::move(record), modifiedMicroseconds, &written, error)) {
        return 0;
    }
    return written.stored.value(QLatin1String("sqlId")).toInteger();
}
