#pragma once

#include "CloudProxy.h"
#include "HttpAnswerParser.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>

// One HTTP/1.1 exchange, read as the bytes arrive on a connection this thread reads itself, so it
// can stop the moment an answer passes its size limit or its deadline, whatever the peer keeps
// sending. (QNetworkAccessManager reads in a thread of its own and, against a peer that floods a
// fast link, can pile up gigabytes before the reader hears of the first byte.) A connection that
// the answer leaves usable goes back to HttpConnectionPool for the next request.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int transferTimeoutMs = 300000; // longest silence
        int deadlineMs = 600000;        // the whole exchange
        int connectTimeoutMs = 20000;   // until connected (and through TLS)
        qint64 maxBodyBytes = 0;
    };
    enum class Outcome { pending, complete, tooLarge, deadlinePassed, silent, broken, sinkFailed };
    using BodySink = HttpAnswerParser::BodySink;

    HttpExchange(QByteArray method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers, QByteArray body,
                 Limits limits);
    ~HttpExchange() override;
    // A 200 answer's body then goes to `sink` piece by piece as it arrives, not into takeBody().
    // When the sink throws, the exchange ends (sinkFailed) and sinkError() holds what it threw.
    void setBodySink(BodySink sink) { m_parser.setBodySink(std::move(sink)); }
    // Through that HTTP proxy: a request in absolute form for http://, a CONNECT tunnel for https://.
    void setProxy(CloudProxy::Proxy proxy) { m_proxy = std::move(proxy); }
    // Trusted for TLS besides the system's authorities.
    void setExtraAuthorities(QList<QSslCertificate> authorities) { m_authorities = std::move(authorities); }
    // The proxy answered 407: it wants a user name and password (or refused the ones sent).
    bool proxyRefused() const { return m_proxyRefused; }
    void start();

    Outcome outcome() const { return m_outcome; }
    QString failure() const { return m_failure; } // for the log, when not complete
    int status() const { return m_parser.status(); }
    QByteArray header(const QByteArray &lowerCaseName) const { return m_parser.header(lowerCaseName); }
    QByteArray takeBody() { return m_parser.takeBody(); }
    qint64 received() const { return m_parser.received(); }
    std::exception_ptr sinkError() const { return m_parser.sinkError(); }
    // Why the secure connection was refused (the server's certificate), empty otherwise.
    QList<QSslError> tlsErrors() const { return m_tlsErrors; }
    // The request went over a connection kept from an earlier one.
    bool reusedConnection() const { return m_reused; }
    // It broke before the first byte of an answer: nothing was read, the request can be sent again.
    bool brokeBeforeAnswer() const { return m_outcome == Outcome::broken && !m_answerStarted; }

signals:
    void ended();

private:
    void connectSocket();
    void openConnection();
    void sendRequest();
    void proxyConnected();
    void readTunnelAnswer();
    void readAvailable();
    void closed();
    QByteArray readAvailableBytes();
    void socketError(QAbstractSocket::SocketError error);
    void take(HttpAnswerParser::Result result);
    void finish(Outcome outcome, const QString &failure = {});
    QString place() const;

    QByteArray m_method;
    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_requestBody;
    Limits m_limits;
    bool m_secure; // https://

    CloudProxy::Proxy m_proxy;
    QList<QSslCertificate> m_authorities;
    bool m_proxyRefused = false;
    std::unique_ptr<QSslSocket> m_socket;
    bool m_reused = false;
    bool m_inTunnel = false;                  // waiting for the proxy's answer to CONNECT
    bool m_closeAlert = false;                // the TLS peer announced the end of the connection
    bool m_answerStarted = false;             // a byte of the answer arrived
    HttpAnswerParser m_tunnelAnswer{0, true}; // the proxy's answer to CONNECT: no body to wait for
    QTimer m_silence;
    QTimer m_deadline;
    QTimer m_connect;
    HttpAnswerParser m_parser;
    Outcome m_outcome = Outcome::pending;
    QString m_failure;
    QList<QSslError> m_tlsErrors;
};
