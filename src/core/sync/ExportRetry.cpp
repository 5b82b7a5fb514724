#include "ExportRetry.h"

#include "ExportRun.h"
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
    cancel();
}

void ExportRetry::cancel() {
    m_timer.stop();
    m_pendingSeconds = 0;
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
                if (reachability == QNetworkInformation::Reachability::Online)
                    networkBack();
            });
}

void ExportRetry::networkBack() {
    if (!m_timer.isActive())
        return;
    // As soon as the gap since the last try allows, unless the retry comes sooner anyway.
    const qint64 gapMs = qint64(shortestSeconds()) * 1000;
    const qint64 waitMs = m_lastTry.isValid() ? std::max<qint64>(0, gapMs - m_lastTry.elapsed()) : 0;
    if (waitMs >= m_timer.remainingTime())
        return;
    LogService::info(QStringLiteral("-> the network is back: export in ") +
                     QString::number((waitMs + 999) / 1000) + QStringLiteral(" seconds"));
    m_timer.start(int(waitMs));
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

void ExportRetry::succeeded() {
    m_failures = 0;
}

int ExportRetry::shortestSeconds() const {
    try {
        return int(std::clamp<qint64>(
            SettingsService::getSettingSync(QStringLiteral("export_retry_seconds"), 10).toLongLong(), 1,
            kLongestSeconds));
    } catch (const std::exception &) {
        return 10;
    }
}

void ExportRetry::failed() {
    m_lastTry.start();
    if (!m_active || !LocalStoreService::isOpen())
        return;
    qint64 longest = 300;
    try {
        if (ExportRun::waitingEdits(LocalStoreService::get()) == 0)
            return;
        longest =
            SettingsService::getSettingSync(QStringLiteral("export_retry_max_seconds"), 300).toLongLong();
    } catch (const std::exception &) {
        return;
    }
    const qint64 first = shortestSeconds();
    longest = std::clamp<qint64>(longest, first, kLongestSeconds);
    const qint64 seconds = std::min<qint64>(first << std::min(m_failures, 20), longest);
    ++m_failures;
    LogService::info(QStringLiteral("-> edits wait for export: trying again in ") + QString::number(seconds) +
                     QStringLiteral(" seconds"));
    schedule(seconds);
}

void ExportRetry::retryIn(int seconds) {
    schedule(seconds);
}

void ExportRetry::schedule(qint64 seconds) {
    seconds = std::clamp<qint64>(seconds, 0, kLongestSeconds);
    m_pendingSeconds = int(seconds);
    m_timer.start(int(seconds * 1000));
    emit scheduled(int(seconds));
}

void ExportRetry::retryNow() {
    m_pendingSeconds = 0;
    m_lastTry.start();
    if (m_retry)
        m_retry();
}
