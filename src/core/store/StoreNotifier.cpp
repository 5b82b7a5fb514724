/*
 * Relays the process-wide change signal to watchers of single collections: each filters by name,
 * and the queued connection defers delivery to its thread's event loop.
 */
#include "StoreNotifier.h"

StoreNotifier *StoreNotifier::instance() {
    static StoreNotifier notifier;
    return &notifier;
}

StoreWatcher::StoreWatcher(const QString &collection, QObject *parent) : QObject(parent) {
    connect(
        StoreNotifier::instance(), &StoreNotifier::collectionChanged, this,
        [this, collection](const QString &changed) {
            if (changed == collection)
                emit this->changed();
        },
        Qt::QueuedConnection);
}
