#pragma once

#include "CloudProxy.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <functional>

// One HTTP/1.1 exchange on its own connection, read as the bytes arrive. It owns the socket, so
// it can stop reading the moment an answer passes its size limit or its deadline, whatever the
// peer keeps sending. (QNetworkAccessManager reads in a thread of its own and, against a peer
// that floods a fast link, can pile up gigabytes before the reader hears of the first byte.)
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
    using BodySink = std::function<void(QByteArrayView piece)>;

    HttpExchange(QByteArray method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers, QByteArray body,
                 Limits limits);
    // A 200 answer's body then goes to `sink` piece by piece as it arrives, not into takeBody().
    // When the sink throws, the exchange ends (sinkFailed) and sinkError() holds what it threw.
    void setBodySink(BodySink sink);
    // Through that HTTP proxy: a request in absolute form for http://, a CONNECT tunnel for https://.
    void setProxy(CloudProxy::Proxy proxy) { m_proxy = std::move(proxy); }
    // The proxy answered 407: it wants a user name and password (or refused the ones sent).
    bool proxyRefused() const { return m_proxyRefused; }
    void start();

    Outcome outcome() const { return m_outcome; }
    QString failure() const { return m_failure; } // for the log, when not complete
    int status() const { return m_status; }
    QByteArray header(const QByteArray &lowerCaseName) const;
    QByteArray takeBody() { return std::move(m_body); }
    qint64 received() const { return m_received; }
    std::exception_ptr sinkError() const { return m_sinkError; }

signals:
    void ended();

private:
    enum class Stage {
        tunnel,
        statusAndHeaders,
        sizedBody,
        chunkSize,
        chunkData,
        chunkEnd,
        bodyUntilClose,
        done
    };

    void sendRequest();
    void proxyConnected();
    bool parseTunnelAnswer();
    void readAvailable();
    void closed();
    void parse();
    bool parseHead(qsizetype end);
    bool takeBody(qsizetype count);
    bool takeRemaining(Stage next);
    void finish(Outcome outcome, const QString &failure = {});

    QByteArray m_method;
    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_requestBody;
    Limits m_limits;

    CloudProxy::Proxy m_proxy;
    bool m_proxyRefused = false;
    QSslSocket m_socket;
    QTimer m_silence;
    QTimer m_deadline;
    QTimer m_connect;
    QByteArray m_buffer;
    Stage m_stage = Stage::statusAndHeaders;
    qint64 m_remaining = 0; // of the sized body or of the current chunk
    qint64 m_expected = -1; // the announced length, -1 when none
    int m_status = 0;
    QList<QPair<QByteArray, QByteArray>> m_answerHeaders; // names in lower case
    QByteArray m_body;
    qint64 m_received = 0; // of the body, also what went to the sink
    BodySink m_sink;
    std::exception_ptr m_sinkError;
    Outcome m_outcome = Outcome::pending;
    QString m_failure;
};
