#pragma once

#include "FilterParser.h"
#include "HttpTypes.h"
#include "TableSchema.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

struct StoredCredential {
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;
};

struct SyncInfo {
    qint64 count = 0;
    qint64 maxSqlId = 0;
};

// The server's SQLite file: one table per cloud table holding each record's JSON text next to the
// columns that filters, paging and change tracking need. Every write takes the next change-tracking
// version and stamps "modified". Writes go through one connection, one at a time; reads each take a
// connection of their own from a pool, so they run side by side and beside a write (WAL).
class CloudStore {
public:
    CloudStore();
    ~CloudStore();
    CloudStore(const CloudStore &) = delete;
    CloudStore &operator=(const CloudStore &) = delete;

    bool open(const QString &path, QString *error);

    // The JSON array of the records matching `condition`, and changed after `afterVersion` when
    // given (deleted ones included), ordered by SQL id, produced piece by piece from one snapshot.
    std::shared_ptr<BodySource> list(const TableDef &table, const SqlCondition &condition,
                                     std::optional<qint64> afterVersion);

    // One answer object per sent record, in order. With `transaction` the list is applied whole or
    // not at all; a record that fails validation then refuses the request (false, `error` set).
    bool postList(const TableDef &table, const QJsonArray &records, bool transaction, QJsonArray *answer,
                  QString *error);

    // The new SQL id, or 0 with `error` set.
    qint64 insertOne(const TableDef &table, const QJsonObject &record, QString *error);

    qint64 currentVersion();
    SyncInfo syncInfo(const TableDef &table, const SqlCondition &condition,
                      std::optional<qint64> afterVersion, std::optional<qint64> modifiedAfter);
    qint64 recordCount(const TableDef &table);

    std::optional<StoredCredential> credential(const QString &login);
    void setCredential(const QString &login, const StoredCredential &credential);

    // Seeding: many records in one transaction, each with its own version and the given instant.
    void beginBulk();
    qint64 bulkInsert(const TableDef &table, QJsonObject record, qint64 modifiedMicroseconds);
    void commitBulk();

private:
    struct TableStatements;
    struct WriteResult {
        bool applied = false;
        QJsonObject stored;
    };
    using Reader = std::shared_ptr<sqlite3>;

    Reader reader();
    void exec(const char *sql);
    TableStatements &statements(const TableDef &table);
    WriteResult write(const TableDef &table, QJsonObject record, qint64 modifiedMicroseconds);
    void commit();
    void rollback();
    // BEGIN IMMEDIATE at construction; ROLLBACK when it ends without commit(). The write mutex
    // must be held.
    class Transaction {
    public:
        explicit Transaction(CloudStore &store) : m_store(store) { m_store.exec("BEGIN IMMEDIATE"); }
        ~Transaction() {
            if (!m_done) {
                try {
                    m_store.rollback();
                } catch (const std::exception &) {
                    // SQLite ends a failed transaction itself; nothing more to undo.
                }
            }
        }
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit() {
            m_store.commit();
            m_done = true;
        }

    private:
        CloudStore &m_store;
        bool m_done = false;
    };
    void loadCounters();

    QString m_path;

    // The writer: its connection, statements and the counters of the transaction under way.
    std::mutex m_writeMutex;
    sqlite3 *m_db = nullptr;
    QHash<QString, TableStatements *> m_statements;
    qint64 m_pendingVersion = 0;
    QHash<QString, qint64> m_pendingMaxSqlId;

    // What readers see: the counters as of the last commit.
    std::mutex m_countersMutex;
    qint64 m_version = 0;
    QHash<QString, qint64> m_maxSqlId;

    std::mutex m_readersMutex;
    std::vector<sqlite3 *> m_idleReaders;
};
