#include "NetworkAccess.h"

#include "local/SettingsService.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Errors below the HTTP layer: the socket could not be opened, broke, or the exchange was cut.
bool isTransportError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}
} // namespace

QNetworkAccessManager &NetworkAccess::manager() {
    thread_local QNetworkAccessManager *manager = nullptr;
    if (!manager) {
        manager = new QNetworkAccessManager;
        // Gone with the application on its thread, with the thread on a worker.
        if (QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            manager->setParent(QCoreApplication::instance());
        else
            QObject::connect(QThread::currentThread(), &QThread::finished, manager, &QObject::deleteLater);
    }
    return *manager;
}

int NetworkAccess::transferTimeoutMs() {
    if (!LocalStoreService::isOpen())
        return kDefaultTransferTimeoutMs;
    try {
        const qint64 value = SettingsService::getSettingSync(QLatin1String(kTransferTimeoutKey),
                                                             qint64(kDefaultTransferTimeoutMs))
                                 .toLongLong();
        return value > 0 && value <= std::numeric_limits<int>::max() ? int(value) : kDefaultTransferTimeoutMs;
    } catch (const std::exception &) {
        return kDefaultTransferTimeoutMs;
    }
}

QCoro::Task<HttpAnswer> NetworkAccess::send(HttpRequest request) {
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : std::as_const(request.headers))
        networkRequest.setRawHeader(name, value);
    const int transferTimeout = transferTimeoutMs();
    networkRequest.setTransferTimeout(transferTimeout);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);

    ReplyPtr reply(request.method == "GET" && request.body.isEmpty()
                       ? manager().get(networkRequest)
                       : manager().sendCustomRequest(networkRequest, request.method, request.body));
    bool deadlinePassed = false;
    QTimer deadline;
    if (request.deadlineMs > 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&deadlinePassed, raw = reply.get()] {
            deadlinePassed = true;
            raw->abort();
        });
        deadline.start(request.deadlineMs);
    }
    co_await reply.get();
    deadline.stop();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (deadlinePassed)
        throw NetworkFailure(QStringLiteral("timeout after %1 ms").arg(request.deadlineMs), true);
    // Nothing else aborts our replies: a cancelled one is the transfer time-out.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw NetworkFailure(QStringLiteral("no data moved for %1 ms").arg(transferTimeout), true);
    // A status with an error above the transport layer is still an answer (4xx, 5xx).
    if (isTransportError(error) || !status.isValid())
        throw NetworkFailure(reply->errorString(), false);

    HttpAnswer answer;
    answer.status = status.toInt();
    answer.body = reply->readAll();
    answer.contentType = reply->rawHeader("content-type");
    co_return answer;
}
