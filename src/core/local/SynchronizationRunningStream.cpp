/*
 * Turns each change notice of the journal into a yes or no: onChanged() asks the journal afresh
 * and emits the answer. Construction emits nothing, so a listener has no state until the first
 * change.
 */
#include "SynchronizationRunningStream.h"

#include "LogService.h"
#include "SynchronizationLDAO.h"
#include "store/StoreNotifier.h"

SynchronizationRunningStream::SynchronizationRunningStream(QObject *parent)
    : QObject(parent), m_watcher(new StoreWatcher(QLatin1String(Synchronization::collection), this)) {
    connect(m_watcher, &StoreWatcher::changed, this, &SynchronizationRunningStream::onChanged);
}

void SynchronizationRunningStream::onChanged() {
    // Stays false when the query below throws, so listeners still get an answer and no
    // std::exception leaves the slot.
    bool isRunning = false;
    try {
        isRunning = SynchronizationLDAO::isAnySynchronizationRunningSync();
    } catch (const std::exception &error) {
        // The store went away under the indicator (logout): nothing runs that it could show.
        qCWarning(lcOrvane).noquote() << "Journal state unknown:" << QString::fromUtf8(error.what());
    }
    emit running(isRunning);
}
