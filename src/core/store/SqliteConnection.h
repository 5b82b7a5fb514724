#pragma once

#include "SecretCipher.h"
#include "StoreError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection, used by one thread: WAL, synchronous=NORMAL, a busy time-out, a cache of
// prepared statements, and the cipher of the store's secrets. Every failure throws StoreError.
class SqliteConnection {
public:
    // `readOnly` opens an existing file for reading only: nothing of it can be written.
    explicit SqliteConnection(const QString &path, bool readOnly = false);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    void exec(const char *sql);
    void exec(const QByteArray &sql) { exec(sql.constData()); }
    // A cached statement, reset and with its bindings cleared.
    sqlite3_stmt *prepare(const QByteArray &sql);
    // The same for a statement text that lives as long as the process (a function-local static):
    // cached by its address, and not cleared, because the caller binds every parameter.
    sqlite3_stmt *prepareStatic(const QByteArray &staticSql);
    qint64 lastInsertRowId() const;
    int userVersion();
    // Runs `work` with SQLite's virtual-machine steps counted: past about `budget` steps the
    // statement being stepped stops, and the answer is false (what `work` gathered is partial).
    bool runWithin(qint64 budget, const std::function<void()> &work);
    [[noreturn]] void fail(const QString &what) const;
    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }
    // Seals and opens the secret values of this store; set by the Store once its key is known.
    void setCipher(std::shared_ptr<const SecretCipher> cipher) { m_cipher = std::move(cipher); }
    const SecretCipher &cipher() const;

private:
    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
    QHash<const char *, sqlite3_stmt *> m_staticStatements;
    std::shared_ptr<const SecretCipher> m_cipher;
};

// Resets a cached statement when the scope that stepped it ends.
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt *statement) : m_statement(statement) {}
    ~StatementScope();
    StatementScope(const StatementScope &) = delete;
    StatementScope &operator=(const StatementScope &) = delete;

private:
    sqlite3_stmt *m_statement;
};
