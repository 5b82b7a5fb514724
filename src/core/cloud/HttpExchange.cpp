#include "HttpExchange.h"

#include "HttpConnectionPool.h"

#include <QSslConfiguration>

HttpExchange::HttpExchange(QByteArray method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                           QByteArray body, Limits limits)
    : m_method(std::move(method)), m_url(std::move(url)), m_headers(std::move(headers)),
      m_requestBody(std::move(body)), m_limits(limits), m_secure(m_url.scheme() == QLatin1String("https")),
      m_parser(limits.maxBodyBytes, m_method == "HEAD") {
    m_silence.setSingleShot(true);
    m_deadline.setSingleShot(true);
    m_connect.setSingleShot(true);
    connect(&m_connect, &QTimer::timeout, this, [this] {
        finish(Outcome::silent, QStringLiteral("not connected within %1 ms").arg(m_limits.connectTimeoutMs));
    });
    connect(&m_silence, &QTimer::timeout, this, [this] {
        finish(Outcome::silent, QStringLiteral("no data moved for %1 ms").arg(m_limits.transferTimeoutMs));
    });
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        finish(Outcome::deadlinePassed, QStringLiteral("no complete answer within %1 ms (%2 bytes received)")
                                            .arg(m_limits.deadlineMs)
                                            .arg(m_parser.received()));
    });
}

HttpExchange::~HttpExchange() {
    if (m_socket)
        m_socket->abort();
}

QString HttpExchange::place() const {
    QString place = m_url.scheme() + QStringLiteral("://") + m_url.host() + QLatin1Char(':') +
                    QString::number(m_url.port(m_secure ? 443 : 80));
    if (!m_proxy.isDirect())
        place += QStringLiteral(" via ") + m_proxy.host + QLatin1Char(':') + QString::number(m_proxy.port);
    return place;
}

namespace {
constexpr qint64 kReadBufferBytes = qint64(1) << 20;
} // namespace

void HttpExchange::start() {
    m_deadline.start(m_limits.deadlineMs);
    m_silence.start(m_limits.transferTimeoutMs);
    m_socket = HttpConnectionPool::take(place());
    m_reused = m_socket != nullptr;
    if (!m_socket) {
        m_socket = std::make_unique<QSslSocket>();
        if (!m_authorities.isEmpty()) {
            QSslConfiguration tls = m_socket->sslConfiguration();
            tls.addCaCertificates(m_authorities);
            m_socket->setSslConfiguration(tls);
        }
    }
    connectSocket();
    if (m_reused)
        sendRequest();
    else
        openConnection();
}

void HttpExchange::connectSocket() {
    QSslSocket *socket = m_socket.get();
    // What the socket takes from the system and holds until it is read: while the reader waits for
    // its chunks to be stored, the rest stays with the system and the peer is held back, instead
    // of the socket taking in all that has arrived (13 MB seen during an import).
    socket->setReadBufferSize(kReadBufferBytes);
    connect(socket, &QSslSocket::readyRead, this, &HttpExchange::readAvailable);
    connect(socket, &QSslSocket::bytesWritten, this, [this] { m_silence.start(m_limits.transferTimeoutMs); });
    connect(socket, &QSslSocket::disconnected, this, &HttpExchange::closed);
    connect(socket, &QSslSocket::errorOccurred, this, &HttpExchange::socketError);
}

void HttpExchange::openConnection() {
    const quint16 port = quint16(m_url.port(m_secure ? 443 : 80));
    m_connect.start(m_limits.connectTimeoutMs);
    if (!m_proxy.isDirect()) {
        connect(m_socket.get(), &QSslSocket::connected, this, &HttpExchange::proxyConnected);
        m_socket->connectToHost(m_proxy.host, m_proxy.port);
    } else if (m_secure) {
        connect(m_socket.get(), &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        m_socket->connectToHostEncrypted(m_url.host(), port);
    } else {
        connect(m_socket.get(), &QSslSocket::connected, this, &HttpExchange::sendRequest);
        m_socket->connectToHost(m_url.host(), port);
    }
}

void HttpExchange::proxyConnected() {
    if (!m_secure) {
        sendRequest();
        return;
    }
    const QByteArray authority =
        m_url.host(QUrl::FullyEncoded).toLatin1() + ':' + QByteArray::number(m_url.port(443));
    QByteArray head = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (!m_proxy.authorization.isEmpty())
        head += "Proxy-Authorization: " + m_proxy.authorization + "\r\n";
    m_inTunnel = true;
    m_socket->write(head + "\r\n");
}

// The proxy's answer to CONNECT: on 200 the tunnel is open and TLS begins inside it, with the
// cloud's own name checked as on a direct connection.
void HttpExchange::readTunnelAnswer() {
    HttpAnswerParser &answer = m_tunnelAnswer;
    const HttpAnswerParser::Result result = answer.feedOwned(m_socket->readAll());
    if (result == HttpAnswerParser::Result::needMore)
        return;
    if (result != HttpAnswerParser::Result::complete) {
        finish(Outcome::broken, QStringLiteral("the proxy's answer: ") + answer.error());
        return;
    }
    if (answer.status() == 407) {
        m_proxyRefused = true;
        finish(Outcome::broken, QStringLiteral("the proxy asks for a user name and password"));
        return;
    }
    if (answer.status() < 200 || answer.status() > 299) {
        finish(Outcome::broken, QStringLiteral("the proxy refused the tunnel: %1").arg(answer.status()));
        return;
    }
    m_inTunnel = false;
    m_socket->setPeerVerifyName(m_url.host());
    connect(m_socket.get(), &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
    m_socket->startClientEncryption();
}

void HttpExchange::sendRequest() {
    m_connect.stop();
    // A request is one small write followed by a wait for the answer: nothing to gain from
    // Nagle's delay.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    // Through a proxy, a plain request names the whole address (a tunnel carries it as it is).
    const bool absolute = !m_proxy.isDirect() && !m_secure;
    if (absolute)
        target = m_url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    QByteArray head = m_method + ' ' + target + " HTTP/1.1\r\nHost: " +
                      m_url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1() + "\r\n";
    if (absolute && !m_proxy.authorization.isEmpty())
        head += "Proxy-Authorization: " + m_proxy.authorization + "\r\n";
    if (!m_requestBody.isEmpty() || m_method != "GET")
        head += "Content-Length: " + QByteArray::number(m_requestBody.size()) + "\r\n";
    for (const auto &[name, value] : std::as_const(m_headers))
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    m_socket->write(head);
    m_socket->write(m_requestBody);
}

void HttpExchange::readAvailable() {
    if (m_outcome != Outcome::pending)
        return;
    m_silence.start(m_limits.transferTimeoutMs);
    if (m_inTunnel) {
        readTunnelAnswer();
        return;
    }
    take(m_parser.feedOwned(readAvailableBytes()));
}

// What has arrived, in one allocation (readAll grows its copy step by step).
QByteArray HttpExchange::readAvailableBytes() {
    QByteArray bytes(m_socket->bytesAvailable(), Qt::Uninitialized);
    bytes.truncate(std::max<qint64>(0, m_socket->read(bytes.data(), bytes.size())));
    m_answerStarted = m_answerStarted || !bytes.isEmpty();
    return bytes;
}

void HttpExchange::closed() {
    if (m_outcome != Outcome::pending)
        return;
    if (m_inTunnel) {
        finish(Outcome::broken, QStringLiteral("the proxy closed the connection"));
        return;
    }
    take(m_parser.feedOwned(readAvailableBytes()));
    if (m_outcome != Outcome::pending)
        return;
    // Over TLS only the peer's close alert says that the end was meant; a bare end of the
    // connection may be someone cutting it.
    take(m_parser.closed(!m_secure || m_closeAlert));
}

void HttpExchange::socketError(QAbstractSocket::SocketError error) {
    if (m_outcome != Outcome::pending)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // `closed` tells whether the answer was complete; the TLS layer says first when the peer
        // sent its close alert.
        if (m_secure && m_socket->errorString() == QSslSocket::tr("The TLS/SSL connection has been closed")) {
            m_closeAlert = true;
            closed();
        }
        return;
    }
    if (error == QAbstractSocket::SslHandshakeFailedError)
        m_tlsErrors = m_socket->sslHandshakeErrors();
    finish(Outcome::broken, m_socket->errorString());
}

void HttpExchange::take(HttpAnswerParser::Result result) {
    switch (result) {
    case HttpAnswerParser::Result::needMore:
        return;
    case HttpAnswerParser::Result::complete:
        finish(Outcome::complete);
        return;
    case HttpAnswerParser::Result::tooLarge:
        finish(Outcome::tooLarge, m_parser.error());
        return;
    case HttpAnswerParser::Result::malformed:
        finish(Outcome::broken, m_parser.error());
        return;
    case HttpAnswerParser::Result::sinkFailed:
        finish(Outcome::sinkFailed, m_parser.error());
        return;
    }
}

void HttpExchange::finish(Outcome outcome, const QString &failure) {
    if (m_outcome != Outcome::pending)
        return;
    m_outcome = outcome;
    m_failure = failure;
    m_silence.stop();
    m_deadline.stop();
    m_connect.stop();
    m_socket->disconnect(this);
    if (outcome == Outcome::complete && m_parser.reusable() &&
        m_socket->state() == QAbstractSocket::ConnectedState && !m_closeAlert) {
        HttpConnectionPool::put(place(), std::move(m_socket));
    } else {
        // Nothing more is read: whatever the peer still sends goes nowhere.
        m_socket->abort();
    }
    // Not from inside the socket's own signals: the waiting coroutine goes on from the event loop.
    QTimer::singleShot(0, this, [this] { emit ended(); });
}
