#include "WriteTransaction.h"

#include "Store.h"
#include "StoreNotifier.h"

#include <mutex>
#include <optional>

namespace {
// SQLite 3.40 can corrupt a WAL database when two connections of one process write or checkpoint
// at the same instant; one writer at a time in the process removes that race (and every
// SQLITE_BUSY between our own threads).
std::mutex &writerLock() {
    static std::mutex lock;
    return lock;
}
} // namespace

WriteTransaction::WriteTransaction(Store &store) : m_store(store) {
    SqliteConnection &connection = store.connection();
    if (m_store.m_transactionDepth++ > 0)
        return;
    writerLock().lock();
    try {
        m_store.m_touched.clear();
        m_store.m_rollbackOnly = false;
        connection.exec("BEGIN IMMEDIATE");
    } catch (...) {
        --m_store.m_transactionDepth;
        writerLock().unlock();
        throw;
    }
}

WriteTransaction::~WriteTransaction() {
    if (m_done)
        return;
    if (--m_store.m_transactionDepth > 0) {
        m_store.m_rollbackOnly = true; // a nested part failed: the whole transaction goes
        return;
    }
    try {
        m_store.connection().exec("ROLLBACK");
    } catch (...) {
        // The connection is broken; SQLite rolls back on close anyway.
    }
    m_store.m_touched.clear();
    writerLock().unlock();
    m_store.runAfterTransaction();
}

void WriteTransaction::commit() {
    if (m_done)
        return;
    m_done = true;
    if (--m_store.m_transactionDepth > 0)
        return;
    const bool rollback = m_store.m_rollbackOnly;
    QSet<QString> touched;
    touched.swap(m_store.m_touched);
    std::optional<StoreError> failure;
    try {
        m_store.connection().exec(rollback ? "ROLLBACK" : "COMMIT");
    } catch (const StoreError &error) {
        failure = error;
        try {
            m_store.connection().exec("ROLLBACK");
        } catch (...) {
        }
    }
    writerLock().unlock();
    if (failure || rollback)
        m_store.runAfterTransaction();
    if (failure)
        throw *failure;
    if (rollback)
        throw StoreError(
            QStringLiteral("Local store: a part of the transaction failed, nothing was written"));
    for (const QString &collection : std::as_const(touched))
        emit StoreNotifier::instance()->collectionChanged(collection);
    m_store.runAfterTransaction();
}
