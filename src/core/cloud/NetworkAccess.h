#pragma once

#include "base/ApiParam.h"
#include "base/Failure.h"
#include "base/TS.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>
#include <functional>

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

// The cloud answered a call with a status other than 200; the message is the text to show.
class HttpStatusFailure : public Failure {
public:
    HttpStatusFailure(const QString &message, int status) : Failure(message), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

// The answer grew past the size limit: the transfer was stopped before it filled the memory.
class AnswerTooLarge : public Failure {
public:
    explicit AnswerTooLarge(qint64 limit)
        : Failure(TS::l(QStringLiteral("The answer of the server is larger than the limit of")) +
                  QLatin1Char(' ') + QString::number(limit) + QLatin1Char(' ') +
                  TS::l(QStringLiteral("bytes"))) {}
};

// The server's certificate was refused: the message says what was wrong with it (not signed by a
// trusted authority, expired, made out for another name) and what can be done, for the person.
class SecureConnectionRefused : public NetworkFailure {
public:
    explicit SecureConnectionRefused(const QString &message) : NetworkFailure(message, false) {}
};

// A proxy between here and the cloud wants a user name and password that this run has not got,
// or refused the ones given: CloudProxy::setCredentials, then call again.
class ProxyAuthenticationNeeded : public Failure {
public:
    ProxyAuthenticationNeeded()
        : Failure(TS::l(QStringLiteral("The proxy server asks for a user name and password."))) {}
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // The bounds of the exchange, from the caller's API parameters.
    ApiLimits limits;
    // The whole exchange must be over within this time; 0: limits.deadlineMs.
    int deadlineMs = 0;
    // When set, a 200 answer's body goes here piece by piece as it arrives, and the answer's
    // body stays empty; what it throws ends the exchange and comes out of send() as it is.
    std::function<void(QByteArrayView piece)> bodySink;
    // When set, called once the exchange is over, before send() logs, answers or throws: a sink
    // that hands its pieces to other threads waits for them there.
    std::function<void()> bodyEnd;
};

// HTTP calls on connections that the calling thread reads itself (HttpExchange), so that the size
// limit and the deadline hold whatever the peer sends; a connection is kept for the thread's next
// call when the answer allows it (HttpConnectionPool). Its bounds come with each request, as
// values: this layer reads no settings.
class NetworkAccess {
public:
    // Any HTTP status is an answer; throws NetworkFailure when no complete answer arrived within
    // the request's limits, AnswerTooLarge when the body passes its size limit.
    static QCoro::Task<HttpAnswer> send(HttpRequest request);

    // Trusts the certificate authorities of that PEM file too, for every connection of this
    // process (a command-line option); false when the file holds none.
    static bool trustAuthoritiesFrom(const QString &path);
    // Throws Failure, nothing sent, for an address that is not http(s), for http:// to another
    // computer unless the request's limits allow it, and for a control character in the method
    // or a header.
    static void checkRequest(const HttpRequest &request);
};
