/*
 * Keeps one store connection per thread in a thread-local slot, filled on demand by `get` and
 * `openSync` and emptied by `close`. The directory override is shared by the threads instead, so a
 * mutex guards it.
 */
#include "LocalStoreService.h"

#include <QDebug>
#include <QMutex>
#include <QStandardPaths>
#include <utility>

namespace {
thread_local std::shared_ptr<Store> heldStore;

QMutex directoryMutex;
QString directoryOverride;
} // namespace

QString LocalStoreService::dataDirectory() {
    {
        QMutexLocker locker(&directoryMutex);
        // An empty override counts as none: setting "" brings back the environment variable or the
        // default.
        if (!directoryOverride.isEmpty())
            return directoryOverride;
    }
    QString fromEnvironment = qEnvironmentVariable("ORVANE_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void LocalStoreService::setDataDirectory(const QString &directory) {
    QMutexLocker locker(&directoryMutex);
    // Read only when a store is opened: connections already held keep their directory.
    directoryOverride = directory;
}

Store &LocalStoreService::get() {
    if (heldStore && heldStore->isOpen())
        return *heldStore;
    try {
        return openSync();
    } catch (const StoreError &error) {
        qDebug().noquote() << "LocalStoreService.get:" << error.message();
        throw;
    }
}

std::shared_ptr<Store> LocalStoreService::getShared() {
    get();
    // Not null here: `get` has filled the slot or thrown.
    return heldStore;
}

Store &LocalStoreService::openSync() {
    if (!heldStore || !heldStore->isOpen())
        heldStore = openNewSync();
    return *heldStore;
}

std::shared_ptr<Store> LocalStoreService::openNewSync() {
    return std::make_shared<Store>(dataDirectory());
}

QCoro::Task<Store *> LocalStoreService::open() {
    // The slot owns the store; the pointer answered is only borrowed.
    co_return &openSync();
}

QCoro::Task<std::shared_ptr<Store>> LocalStoreService::openNew() {
    co_return openNewSync();
}

QCoro::Task<> LocalStoreService::close() {
    if (heldStore)
        heldStore->close();
    heldStore.reset();
    co_return;
}

bool LocalStoreService::isOpen() {
    return heldStore && heldStore->isOpen();
}

std::shared_ptr<Store> LocalStoreService::held() {
    return heldStore;
}

void LocalStoreService::hold(std::shared_ptr<Store> store) {
    if (!isOpen())
        heldStore = std::move(store);
}

LocalStoreService::Lend::Lend(std::shared_ptr<Store> store)
    : m_own(std::exchange(heldStore, std::move(store))) {}

LocalStoreService::Lend::~Lend() {
    // Must run on the constructor's thread, since the slot is per thread; nested lends must end in
    // reverse order. A store opened into the slot meanwhile loses its place here.
    heldStore = std::move(m_own);
}
