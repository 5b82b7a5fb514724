/*
 * Opens one SQLite database, keeps its prepared statements for reuse and turns SQLite's error
 * codes into StoreError. Statements are cached by their text, with a second, quicker look-up by
 * address for static texts that leads to the same handles. The cache owns them until the
 * destructor, so callers only reset them, usually through StatementScope. Because a text has one
 * handle, it must not be prepared again while an outer loop is still stepping it.
 */
#include "SqliteConnection.h"

#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString &path, bool readOnly) : m_path(path) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it holds the message and
        // still has to be closed.
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw StoreError(why);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // The destructor does not run when a constructor throws, so the handle is closed here.
    try {
        sqlite3_busy_timeout(m_db, 10000); // other processes on the same file
        // Switching to WAL writes to the file, which a read-only connection cannot do.
        if (!readOnly)
            exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=OFF");
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // The static cache holds the same handles, as prepareStatic gets them from prepare; finalizing
    // those too would free them twice.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

void SqliteConnection::fail(const QString &what) const {
    throw StoreError(
        QStringLiteral("Local store %1: %2: %3").arg(m_path, what, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void SqliteConnection::exec(const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw StoreError(QStringLiteral("Local store %1: %2").arg(m_path, why));
    }
}

sqlite3_stmt *SqliteConnection::prepare(const QByteArray &sql) {
    if (sqlite3_stmt *cached = m_statements.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot prepare a query"));
    m_statements.insert(sql, statement);
    return statement;
}

sqlite3_stmt *SqliteConnection::prepareStatic(const QByteArray &staticSql) {
    // The reference stays valid through prepare, which changes only the other hash. If prepare
    // throws, the entry stays null and the next call tries again.
    sqlite3_stmt *&cached = m_staticStatements[staticSql.constData()];
    if (cached)
        sqlite3_reset(cached);
    else
        cached = prepare(staticSql);
    return cached;
}

const SecretCipher &SqliteConnection::cipher() const {
    if (!m_cipher)
        throw StoreError(QStringLiteral("Local store %1: its key is not known").arg(m_path));
    return *m_cipher;
}

qint64 SqliteConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteConnection::userVersion() {
    sqlite3_stmt *statement = prepare("PRAGMA user_version");
    StatementScope scope(statement);
    if (sqlite3_step(statement) != SQLITE_ROW)
        fail(QStringLiteral("cannot read the schema version"));
    return sqlite3_column_int(statement, 0);
}

StatementScope::~StatementScope() {
    // Until it is reset, a statement stopped at a row keeps its read transaction open.
    sqlite3_reset(m_statement);
}

bool SqliteConnection::runWithin(qint64 budget, const std::function<void()> &work) {
    struct Budget {
        qint64 left;
        bool spent = false;
    } counted{budget};
    // The budget shrinks by whole thousands: 2500 goes to 1500, 500, then -500, so the work stops
    // at about 3000 steps.
    constexpr int kStepsPerCall = 1000;
    sqlite3_progress_handler(
        m_db, kStepsPerCall,
        [](void *data) {
            auto *b = static_cast<Budget *>(data);
            b->left -= kStepsPerCall;
            b->spent = b->left <= 0;
            return b->spent ? 1 : 0;
        },
        &counted);
    // Declared after `counted`, so it is destroyed first and the handler never points to a dead
    // counter. A connection has one progress handler, so calls to runWithin must not be nested.
    struct Uninstall {
        sqlite3 *db;
        ~Uninstall() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } uninstall{m_db};
    try {
        work();
    } catch (const StoreError &) {
        // The interrupted statement surfaces as a StoreError like any other; only the `spent` flag
        // tells it from a real failure.
        if (!counted.spent)
            throw;
        return false;
    }
    return true;
}
