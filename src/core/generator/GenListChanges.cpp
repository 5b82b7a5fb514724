#include "GenListChanges.h"

#include "store/StoreNotifier.h"

GenListChanges::GenListChanges(const QStringList &collections, QObject *parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &GenListChanges::changed);
    for (const QString &collection : collections) {
        auto *watcher = new StoreWatcher(collection, this);
        // Not restarted by later writes: a steady stream of them still shows every kSettleMilliseconds.
        connect(watcher, &StoreWatcher::changed, this, [this] {
            if (!m_settle.isActive())
                m_settle.start();
        });
    }
}
