/*
 * Runs the periodic export of a session from one timer. Starting it watches the settings
 * collection, and readFrequency turns the stored seconds into the timer's period, at the start and
 * whenever the watcher reports a change. Each timeout calls tick, which starts an export unless a
 * run is going on. After stop the inactive flag makes both readFrequency and tick return at once.
 */
#include "AutoSynchronization.h"

#include "local/LogService.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "model/Setting.h"
#include "store/StoreNotifier.h"
#include "sync/ExportRetry.h"
#include "sync/LocalStoreExport.h"
#include "sync/RunDetached.h"

namespace {
// The frequencies offered go up to an hour; anything else read from the store is ignored.
constexpr int kMaxSeconds = 3600;
} // namespace

AutoSynchronization &AutoSynchronization::instance() {
    static AutoSynchronization scheduler;
    return scheduler;
}

AutoSynchronization::AutoSynchronization() {
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void AutoSynchronization::start() {
    m_active = true;
    ExportRetry::instance().start();
    // A second start keeps the existing watcher, so readFrequency is not connected twice.
    if (!m_settings) {
        m_settings = new StoreWatcher(QLatin1String(Setting::collection), this);
        connect(m_settings, &StoreWatcher::changed, this, &AutoSynchronization::readFrequency);
    }
    readFrequency();
}

void AutoSynchronization::stop() {
    m_active = false;
    ExportRetry::instance().stop();
    m_timer.stop();
    delete m_settings;
    m_settings = nullptr;
}

void AutoSynchronization::readFrequency() {
    if (!m_active)
        return;
    // Stays 0 when the read throws, so the range check below then stops the timer.
    int seconds = 0;
    try {
        seconds = SettingsService::getSettingSync(QStringLiteral("synchronize_frequency"), 0).toInt();
    } catch (const std::exception &error) {
        LogService::warning(QStringLiteral("Synchronization frequency not read: ") +
                            QString::fromUtf8(error.what()));
    }
    if (seconds <= 0 || seconds > kMaxSeconds) {
        m_timer.stop();
        return;
    }
    // Saving another setting leaves a running period alone.
    if (m_timer.isActive() && m_timer.interval() == seconds * 1000)
        return;
    // The timer counts in milliseconds: 300 seconds become 300000. Starting a running timer begins
    // its period anew.
    m_timer.start(seconds * 1000);
}

bool AutoSynchronization::tick() {
    if (!m_active)
        return false;
    try {
        if (SynchronizationLDAO::isAnySynchronizationRunningSync()) {
            LogService::verbose(QStringLiteral("Automatic synchronization skipped: a run is going on"));
            return false;
        }
    } catch (const std::exception &error) {
        // A failed check counts as a skip, since a run may be going on; the timer keeps running
        // and the next timeout tries again.
        LogService::warning(QStringLiteral("Automatic synchronization skipped: ") +
                            QString::fromUtf8(error.what()));
        return false;
    }
    emit started();
    // The export hands over to the import, also when it has nothing to send.
    runDetached(LocalStoreExport::exportAll(false));
    return true;
}
