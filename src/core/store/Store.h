#pragma once

#include "SqliteConnection.h"
#include "StoreKey.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

template <class R> class Collection;
class RunLock;

// One connection to the local store "DbAccess" with its twelve collections. A Store belongs to
// the thread that opened it; other threads open their own (LocalStoreService).
class Store {
public:
    static constexpr const char *kName = "DbAccess";
    static QString filePath(const QString &directory);

    // How a connection may use the store. Opening for writing takes the data directory's lock
    // (RunLock) for as long as the opening lasts, when no other process holds it: what opening
    // does to the file (upgrades, indexes, rows folded, secrets lost with their key dropped) is
    // done only under it; without it, a store that needs any of that is not opened. Read-only
    // writes nothing to the store.
    enum class Access { readWrite, readOnly };

    explicit Store(const QString &directory, Access access = Access::readWrite); // throws StoreError
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    bool inTransaction() const { return m_transactionDepth > 0; }
    // Runs `work` once the current write transaction has ended, committed or not, outside it and
    // outside the writer lock; at once when none is open. Work that must not share the caller's
    // fate (the log) goes this way.
    void afterTransaction(std::function<void()> work);
    void close();
    const QString &directory() const { return m_directory; }
    SqliteConnection &connection();

    template <class R> Collection<R> collection() { return Collection<R>(*this); }

    // Empties every collection in one write transaction; with `keepEdits`, records edited here and
    // not yet exported stay.
    void clearAll(bool keepEdits = false);

    // A whole table loads several times faster into a collection without its secondary indexes
    // (all but the one on the cloud's SQL id, which the load looks records up by):
    // dropIndexesForLoad removes them, buildIndexes builds every missing index of every
    // collection. Each open calls buildIndexes, so a load stopped half-way leaves none missing.
    void dropIndexesForLoad(const char *collection);
    void buildIndexes();
    // False while a load has the collection's search index dropped (seen from any connection):
    // searches then scan the table.
    bool hasSearchIndex(const char *collection);

    // What opening the store repaired (rows of one cloud record folded into one, secrets sealed or
    // lost with their key), for the log; emptied by the call.
    QStringList takeNotes() { return std::exchange(m_notes, {}); }

    // Seals and opens the secret fields (the store's key, StoreKey).
    const SecretCipher &cipher() { return connection().cipher(); }
    // The collections whose secrets were lost with their key: the next import loads them again
    // whole, and says so by loadedAgain().
    QStringList collectionsToLoadAgain();
    void loadedAgain();

    // Names of the collections, in declaration order.
    static const QStringList &collectionNames();

private:
    friend class WriteTransaction;
    template <class R> friend class Collection;
    template <class R> friend class Query;

    // While the store opens, throws unless the opening holds the data directory's lock: it is
    // about to change the file. Runs that change it later hold the lock themselves.
    void mayChange(const char *what) const;
    // How the key is chosen: the one that opens this store's key check, when it has one.
    StoreKey::Opens keyOpensThis();
    void createSchema();
    void sealSecrets();
    void checkKey();
    void touch(const char *collection) { m_touched.insert(QLatin1String(collection)); }
    void runAfterTransaction();

    std::unique_ptr<SqliteConnection> m_connection;
    QString m_directory;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    QSet<QString> m_touched;
    QList<std::function<void()>> m_afterTransaction;
    QStringList m_notes;
    std::shared_ptr<RunLock> m_openingLease; // the lock while the opening lasts
    bool m_opening = false;
};

#include "Collection.h"
#include "Collections.h"
