/*
 * Gathers the title bar's state and announces changes by signal. The run flag and log level arrive
 * through store streams, while the two counts are recomputed by countWaiting when a single-shot
 * timer fires. The constructor subscribes first and then reads the present values itself; nobody
 * can be connected to its signals by then, so a user of the object reads the getters once after
 * building it.
 */
#include "SynchronizationIndicator.h"

#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "local/SynchronizationRunningStream.h"
#include "store/LocalStoreService.h"
#include "store/StoreNotifier.h"
#include "sync/LocalStoreExport.h"

#include <QTimer>

SynchronizationIndicator::SynchronizationIndicator(QObject *parent)
    : QObject(parent), m_recount(new QTimer(this)) {
    auto *running = SynchronizationLDAO::isAnySynchronizationRunningStream().release();
    running->setParent(this);
    connect(running, &SynchronizationRunningStream::running, this, [this](bool now) {
        m_running = now;
        emit runningChanged(now);
    });
    auto *levels = AdminLogLDAO::getHighestLevelNotSeenStream(this);
    connect(levels, &HighestLevelNotSeenStream::value, this, [this](int level) {
        m_level = level;
        emit levelChanged(level);
    });

    m_recount->setSingleShot(true);
    m_recount->setInterval(300);
    connect(m_recount, &QTimer::timeout, this, &SynchronizationIndicator::countWaiting);
    for (const QString &collection : LocalStoreExport::exportedCollections()) {
        auto *watcher = new StoreWatcher(collection, this);
        // Starting a running timer begins its 300 ms again, so a burst ends in one count: changes
        // at 0, 100 and 250 ms are counted once, at about 550 ms.
        connect(watcher, &StoreWatcher::changed, m_recount, qOverload<>(&QTimer::start));
    }
    countWaiting();

    m_level = AdminLogLDAO::highestLevelNotSeen();
    // A run that began before this page opened turns the icon at once, not at its next write.
    try {
        m_running = SynchronizationLDAO::isAnySynchronizationRunningSync();
    } catch (const std::exception &error) {
        qCWarning(lcOrvane).noquote() << "Journal state unknown:" << QString::fromUtf8(error.what());
    }
}

void SynchronizationIndicator::countWaiting() {
    try {
        const bool open = LocalStoreService::isOpen();
        m_waiting = open ? LocalStoreExport::waitingEdits(LocalStoreService::get()) : 0;
        m_conflicts = open ? LocalStoreExport::conflicts(LocalStoreService::get()) : 0;
    } catch (const std::exception &) {
        // Both go to zero, even when the first count had succeeded.
        m_waiting = m_conflicts = 0;
    }
    emit waitingChanged();
}
