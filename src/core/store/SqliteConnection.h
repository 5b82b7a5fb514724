#pragma once

#include "StoreError.h"

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection, used by one thread: WAL, synchronous=NORMAL, a busy time-out, and a
// cache of prepared statements. Every failure throws StoreError.
class SqliteConnection {
public:
    explicit SqliteConnection(const QString &path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    void exec(const char *sql);
    void exec(const QByteArray &sql) { exec(sql.constData()); }
    // A cached statement, reset and with its bindings cleared.
    sqlite3_stmt *prepare(const QByteArray &sql);
    qint64 lastInsertRowId() const;
    int userVersion();
    [[noreturn]] void fail(const QString &what) const;
    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

private:
    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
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
