#include "ExportRetry.h"

#include "LocalStoreExport.h"
#include "RunDetached.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <algorithm>

ExportRetry &ExportRetry::instance() {
    static ExportRetry *retry = new ExportRetry();
    return *retry;
}

ExportRetry::ExportRetry() {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ExportRetry::retryNow);
}

void ExportRetry::start() {
    m_active = true;
    m_failures = 0;
    // Loading the platform's network backend the first time takes a while (a plugin, a bus
    // connection): not in the same turn of the event loop as the sign-in's first list.
    QTimer::singleShot(0, this, &ExportRetry::watchNetwork);
}

void ExportRetry::prepare() {
    instance().watchNetwork();
}

void ExportRetry::stop() {
    m_active = false;
    m_failures = 0;
    m_timer.stop();
}

void ExportRetry::watchNetwork() {
    static bool watching = false;
    if (std::exchange(watching, true))
        return;
    // Where the platform has no backend for it, only the delays bring the edits out.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online && m_timer.isActive()) {
                    LogService::info(QStringLiteral("-> the network is back: export now"));
                    m_timer.stop();
                    retryNow();
                }
            });
}

void ExportRetry::reportUnreachable() {
    reportEnded(false, true);
}

void ExportRetry::reportEnded(bool succeeded, bool transient) {
    // The retry and its timer belong to the user-interface thread: made there, never by a worker
    // that reports its end first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [succeeded, transient] {
            if (succeeded)
                instance().succeeded();
            else if (transient)
                instance().failed();
        },
        Qt::QueuedConnection);
}

qint64 ExportRetry::waitingEdits(Store &store) {
    return LocalStoreExport::waitingEdits(store);
}

void ExportRetry::succeeded() {
    m_failures = 0;
}

void ExportRetry::failed() {
    if (!m_active || !LocalStoreService::isOpen())
        return;
    try {
        if (waitingEdits(LocalStoreService::get()) == 0)
            return;
    } catch (const std::exception &) {
        return;
    }
    const int first =
        std::max(1, SettingsService::getSettingSync(QStringLiteral("export_retry_seconds"), 10).toInt());
    const int longest = std::max(
        first, SettingsService::getSettingSync(QStringLiteral("export_retry_max_seconds"), 300).toInt());
    const int seconds = int(std::min<qint64>(qint64(first) << std::min(m_failures, 20), longest));
    ++m_failures;
    LogService::info(QStringLiteral("-> edits wait for export: trying again in ") + QString::number(seconds) +
                     QStringLiteral(" seconds"));
    m_timer.start(seconds * 1000);
    emit scheduled(seconds);
}

void ExportRetry::retryNow() {
    if (!m_active)
        return;
    runDetached(LocalStoreExport::exportAll());
}
