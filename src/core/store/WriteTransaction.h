#pragma once

class Store;

// A write transaction of one connection. The first (outermost) one takes the process-wide
// writer lock and begins IMMEDIATE; nested ones join it. Rolls back unless committed; after the
// outermost commit every touched collection is announced through StoreNotifier.
class WriteTransaction {
public:
    explicit WriteTransaction(Store &store);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    void commit();

private:
    Store &m_store;
    bool m_done = false;
};
