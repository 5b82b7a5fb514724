#pragma once

#include <QCache>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QSet>
#include <QUrl>

class QNetworkAccessManager;

// The images of the screens that come from the network: kept on disk in the data directory's
// "image-cache" (so they survive a restart) and the decoded ones in memory. A failed address is
// written to the log once.
class NetworkImageCache {
public:
    static NetworkImageCache &instance();

    // The image, or a null image when it could not be loaded or is not an image.
    QCoro::Task<QImage> load(QUrl url);
    // The image when it is already in memory.
    QImage cached(const QUrl &url) const;

private:
    NetworkImageCache();
    QNetworkAccessManager &manager();
    void logFailureOnce(const QUrl &url, const QString &why);

    QNetworkAccessManager *m_manager = nullptr;
    QCache<QString, QImage> m_images{64};
    QSet<QString> m_failed;
};
