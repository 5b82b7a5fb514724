#pragma once

#include "base/Failure.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>

class QNetworkAccessManager;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// What the cloud answered: any status, with its body as received.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray contentType; // the "content-type" header, "" when none
};

// The connection could not be made, broke, or stayed silent past its time-out: no answer at all.
class NetworkFailure : public Failure {
public:
    NetworkFailure(const QString &message, bool timedOut) : Failure(message), m_timedOut(timedOut) {}
    bool timedOut() const { return m_timedOut; }

private:
    bool m_timedOut;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // The whole exchange must be over within this time; 0: only the transfer time-out applies.
    int deadlineMs = 0;
};

// HTTP calls over one long-lived QNetworkAccessManager per thread, so the user-interface thread
// and every worker keep their own connections.
class NetworkAccess {
public:
    static constexpr const char *kTransferTimeoutKey = "api_transfer_timeout_ms";
    static constexpr int kDefaultTransferTimeoutMs = 300000;

    // Any HTTP status is an answer; throws NetworkFailure when no complete answer arrived.
    static QCoro::Task<HttpAnswer> send(HttpRequest request);

    // No more than this without a byte moving: taken from the setting kTransferTimeoutKey of this
    // thread's store when one is open, so a silent server cannot hold a worker forever.
    static int transferTimeoutMs();

    static QNetworkAccessManager &manager();
};
