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

// How a write request ended: done; refused for what it sent (answered 400 with `error`); or failed
// in the store, whatever was sent (answered 500, `error` says what the store met).
enum class WriteStatus { done, refused, failed };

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
    // not at all: a record that fails validation refuses the request, and one that cannot be applied
    // (an update of a missing record) leaves every record not applied, as does a failed write.
    // Without it, the records that can be applied are, the others come back not applied.
    WriteStatus postList(const TableDef &table, const QJsonArray &records, bool transaction,
                         QJsonArray *answer, QString *error);

    // The new SQL id in `sqlId`.
    WriteStatus insertOne(const TableDef &table, const QJsonObject &record, qint64 *sqlId, QString *error);

    qint64 currentVersion();
    SyncInfo syncInfo(const TableDef &table, const SqlCondition &condition,
                      std::optional<qint64> afterVersion, std::optional<qint64> modifiedAfter);
    qint64 recordCount(const TableDef &table);

    std::optional<StoredCredential> credential(const QString &login);
    bool setCredential(const QString &login, const StoredCredential &credential, QString *error);

    // The one way to write records (a credential is one statement of its own): takes the writer's
    // lock and begins a transaction (BEGIN IMMEDIATE) when made;
    // commit() makes what was written durable and shows it to readers, and a guard that goes out of
    // scope without a commit undoes it all. When it could not begin, isOpen() is false and `error`
    // says why.
    class Transaction {
    public:
        Transaction(CloudStore &store, QString *error);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

        bool isOpen() const { return m_open; }
        bool commit(QString *error);

    private:
        CloudStore &m_store;
        std::unique_lock<std::mutex> m_lock;
        bool m_open = false;
    };

    // Seeding: a new record, with its own version and the given instant, inside `transaction`. The
    // new SQL id, or 0 with `error` set.
    qint64 insertSeeded(Transaction &transaction, const TableDef &table, QJsonObject record,
                        qint64 modifiedMicroseconds, QString *error);

private:
    struct TableStatements;
    struct WriteResult {
        bool applied = false;
        QJsonObject stored;
    };
    using Reader = std::shared_ptr<sqlite3>;

    Reader reader();
    bool exec(const char *sql, QString *error);
    TableStatements *statements(const TableDef &table, QString *error);
    bool write(const TableDef &table, QJsonObject record, qint64 modifiedMicroseconds, WriteResult *result,
               QString *error);
    bool commit(QString *error);
    void rollback();
    bool loadCounters(QString *error);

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
