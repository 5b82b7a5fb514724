#pragma once

#include "Store.h"

#include <QCoro/QCoroTask>
#include <memory>

// Opens, hands out and closes the local store: one connection per thread, held in a slot of
// that thread. Every thread's connection opens the same file, in the data directory.
class LocalStoreService {
public:
    // The held connection; opens one (openSync) when none is held. A failure to open is written
    // to the debug output and thrown again (StoreError).
    static Store &get();
    // The held connection as a share: work that waits (co_await) keeps it alive through a
    // sign-out that closes this thread's slot meanwhile.
    static std::shared_ptr<Store> getShared();
    static Store &openSync();
    static std::shared_ptr<Store> openNewSync();
    static QCoro::Task<Store *> open();
    static QCoro::Task<std::shared_ptr<Store>> openNew();
    static QCoro::Task<> close();
    static bool isOpen();
    // This thread's connection, none opened when there is none.
    static std::shared_ptr<Store> held();
    // Makes `store`, opened on another thread, this thread's connection; when one was opened here
    // meanwhile, that one stays and `store` is dropped.
    static void hold(std::shared_ptr<Store> store);

    // For its life, this thread's connection is `store` (or none): work that a thread hands to
    // another, one piece at a time while it leaves its store alone, writes where it would have.
    class Lend {
    public:
        explicit Lend(std::shared_ptr<Store> store);
        ~Lend();
        Lend(const Lend &) = delete;
        Lend &operator=(const Lend &) = delete;

    private:
        std::shared_ptr<Store> m_own;
    };

    // Where "DbAccess" lives: `--data-dir`, else $ORVANE_DATA_DIR, else the per-user application
    // data directory. Process-wide, so that workers find the store the user-interface thread opened.
    static QString dataDirectory();
    static void setDataDirectory(const QString &directory);
};
