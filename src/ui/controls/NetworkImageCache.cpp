/*
 * Loads images over the network and keeps them at two levels: decoded in memory, and as downloaded
 * data in a disk cache managed by Qt. load() asks the memory first, then sends a request that
 * prefers the disk copy, and checks error, status and decoding in turn before it stores the image.
 * A failure gives a null image and is not cached, so a later call tries again.
 */
#include "controls/NetworkImageCache.h"

#include "local/LogService.h"
#include "screens/AppSession.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <memory>

namespace {
constexpr int kTimeoutMs = 30000;
constexpr qint64 kMaxImageBytes = qint64{20} * 1024 * 1024;

// Qt asks for replies to be released with deleteLater(), since one may still be delivering a
// signal; the unique_ptr does so on each way out of load().
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
} // namespace

NetworkImageCache &NetworkImageCache::instance() {
    static NetworkImageCache cache;
    return cache;
}

NetworkImageCache::NetworkImageCache() = default;

QNetworkAccessManager &NetworkImageCache::manager() {
    if (!m_manager) {
        m_manager = new QNetworkAccessManager;
        auto *disk = new QNetworkDiskCache(m_manager);
        disk->setCacheDirectory(AppSession::cacheDirectory(QStringLiteral("image-cache")));
        disk->setMaximumCacheSize(qint64{50} * 1024 * 1024);
        m_manager->setCache(disk);
        m_manager->setTransferTimeout(kTimeoutMs);
    }
    return *m_manager;
}

// Returns a copy, because the cache may evict its own object on a later insert. QImage shares its
// pixels, so this is cheap.
QImage NetworkImageCache::cached(const QUrl &url) const {
    const QImage *image = m_images.object(url.toString());
    return image ? *image : QImage();
}

QCoro::Task<QImage> NetworkImageCache::load(QUrl url) {
    if (const QImage found = cached(url); !found.isNull())
        co_return found;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager().get(request));
    QNetworkReply *pending = reply.get();
    co_await pending;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        logFailureOnce(url, reply->errorString());
        co_return QImage();
    }
    // Status 0 means that the reply carries no HTTP status, which is accepted.
    if (status != 0 && status != 200) {
        logFailureOnce(url, QStringLiteral("HTTP status ") + QString::number(status));
        co_return QImage();
    }
    // Reads no more than the limit; the rest of a longer body does not reach the decoder.
    const QByteArray body = reply->read(kMaxImageBytes);
    QImage image;
    if (!image.loadFromData(body)) {
        logFailureOnce(url, QStringLiteral("the answer is not an image"));
        co_return QImage();
    }
    // The cache takes ownership of the new object. Each image has the default cost of 1, so the
    // limit of 64 counts images, not bytes.
    m_images.insert(url.toString(), new QImage(image));
    co_return image;
}

void NetworkImageCache::logFailureOnce(const QUrl &url, const QString &why) {
    // User info and query are left out of the log and of the key, so addresses that differ only in
    // their query share one log entry.
    const QString key = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    if (m_failed.contains(key))
        return;
    m_failed.insert(key);
    LogService::warning(QStringLiteral("Image not loaded from ") + key + QStringLiteral(": ") + why);
}
