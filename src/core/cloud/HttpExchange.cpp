#include "HttpExchange.h"

namespace {
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxChunkLine = 1024;
} // namespace

HttpExchange::HttpExchange(QByteArray method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                           QByteArray body, Limits limits)
    : m_method(std::move(method)), m_url(std::move(url)), m_headers(std::move(headers)),
      m_requestBody(std::move(body)), m_limits(limits) {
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
                                            .arg(m_received));
    });
    connect(&m_socket, &QSslSocket::readyRead, this, &HttpExchange::readAvailable);
    connect(&m_socket, &QSslSocket::bytesWritten, this,
            [this] { m_silence.start(m_limits.transferTimeoutMs); });
    connect(&m_socket, &QSslSocket::disconnected, this, &HttpExchange::closed);
    connect(&m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            return; // `disconnected` tells whether the answer was complete
        finish(Outcome::broken, m_socket.errorString());
    });
}

void HttpExchange::setBodySink(BodySink sink) {
    m_sink = std::move(sink);
}

void HttpExchange::start() {
    const bool secure = m_url.scheme() == QLatin1String("https");
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    m_deadline.start(m_limits.deadlineMs);
    m_silence.start(m_limits.transferTimeoutMs);
    m_connect.start(m_limits.connectTimeoutMs);
    if (!m_proxy.isDirect()) {
        connect(&m_socket, &QSslSocket::connected, this, &HttpExchange::proxyConnected);
        m_socket.connectToHost(m_proxy.host, m_proxy.port);
    } else if (secure) {
        connect(&m_socket, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
        m_socket.connectToHostEncrypted(m_url.host(), port);
    } else {
        connect(&m_socket, &QSslSocket::connected, this, &HttpExchange::sendRequest);
        m_socket.connectToHost(m_url.host(), port);
    }
}

QByteArray HttpExchange::header(const QByteArray &lowerCaseName) const {
    for (const auto &[name, value] : m_answerHeaders)
        if (name == lowerCaseName)
            return value;
    return {};
}

void HttpExchange::proxyConnected() {
    if (m_url.scheme() != QLatin1String("https")) {
        sendRequest();
        return;
    }
    const QByteArray authority =
        m_url.host(QUrl::FullyEncoded).toLatin1() + ':' + QByteArray::number(m_url.port(443));
    QByteArray head = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (!m_proxy.authorization.isEmpty())
        head += "Proxy-Authorization: " + m_proxy.authorization + "\r\n";
    m_stage = Stage::tunnel;
    m_socket.write(head + "\r\n");
}

// The proxy's answer to CONNECT: on 200 the tunnel is open and TLS begins inside it, with the
// cloud's own name checked as on a direct connection.
bool HttpExchange::parseTunnelAnswer() {
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > kMaxHeadBytes)
            finish(Outcome::broken,
                   QStringLiteral("proxy answer head larger than %1 bytes").arg(kMaxHeadBytes));
        return false;
    }
    const QByteArray statusLine = m_buffer.left(m_buffer.indexOf("\r\n"));
    const int status = statusLine.split(' ').value(1).toInt();
    m_buffer.clear();
    if (status == 407) {
        m_proxyRefused = true;
        finish(Outcome::broken, QStringLiteral("the proxy asks for a user name and password"));
        return false;
    }
    if (status < 200 || status > 299) {
        finish(Outcome::broken,
               QStringLiteral("the proxy refused the tunnel: ") + QString::fromLatin1(statusLine));
        return false;
    }
    m_stage = Stage::statusAndHeaders;
    m_socket.setPeerVerifyName(m_url.host());
    connect(&m_socket, &QSslSocket::encrypted, this, &HttpExchange::sendRequest);
    m_socket.startClientEncryption();
    return false; // the answer's bytes come after the request, through TLS
}

void HttpExchange::sendRequest() {
    m_connect.stop();
    // A request is one small write followed by a wait for the answer: nothing to gain from
    // Nagle's delay.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    // Through a proxy, a plain request names the whole address (a tunnel carries it as it is).
    const bool absolute = !m_proxy.isDirect() && m_url.scheme() != QLatin1String("https");
    if (absolute)
        target = m_url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    QByteArray head = m_method + ' ' + target + " HTTP/1.1\r\nHost: " +
                      m_url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1() +
                      "\r\nConnection: close\r\n";
    if (absolute && !m_proxy.authorization.isEmpty())
        head += "Proxy-Authorization: " + m_proxy.authorization + "\r\n";
    if (!m_requestBody.isEmpty() || m_method != "GET")
        head += "Content-Length: " + QByteArray::number(m_requestBody.size()) + "\r\n";
    for (const auto &[name, value] : std::as_const(m_headers))
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    m_socket.write(head);
    m_socket.write(m_requestBody);
}

void HttpExchange::readAvailable() {
    if (m_outcome != Outcome::pending)
        return;
    m_silence.start(m_limits.transferTimeoutMs);
    m_buffer += m_socket.readAll();
    parse();
}

void HttpExchange::closed() {
    if (m_outcome != Outcome::pending)
        return;
    m_buffer += m_socket.readAll();
    parse();
    if (m_outcome != Outcome::pending)
        return;
    if (m_stage == Stage::bodyUntilClose) {
        finish(Outcome::complete);
    } else if (m_stage == Stage::statusAndHeaders) {
        finish(Outcome::broken, QStringLiteral("connection closed before a complete answer head (%1 bytes)")
                                    .arg(m_buffer.size()));
    } else {
        finish(Outcome::broken, QStringLiteral("answer cut after %1 of %2 bytes")
                                    .arg(m_received)
                                    .arg(m_expected >= 0 ? QString::number(m_expected)
                                                         : QStringLiteral("an unknown number of")));
    }
}

bool HttpExchange::parseHead(qsizetype end) {
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    bool ok = false;
    m_status = statusLine.value(1).toInt(&ok);
    if (!statusLine.value(0).startsWith("HTTP/1.") || !ok || m_status < 100 || m_status > 599) {
        finish(Outcome::broken, QStringLiteral("not an HTTP answer"));
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            m_answerHeaders.append(
                {lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
    }
    m_buffer.remove(0, end + 4);
    if (m_status < 200) { // 100 Continue and the like: the real answer follows
        m_answerHeaders.clear();
        return true;
    }
    if (header("transfer-encoding").toLower().contains("chunked")) {
        m_stage = Stage::chunkSize;
    } else if (const QByteArray length = header("content-length"); !length.isEmpty()) {
        m_expected = length.toLongLong(&ok);
        if (!ok || m_expected < 0) {
            finish(Outcome::broken, QStringLiteral("invalid content-length"));
            return false;
        }
        if (m_limits.maxBodyBytes > 0 && m_expected > m_limits.maxBodyBytes) {
            finish(Outcome::tooLarge, QStringLiteral("announced %1 bytes").arg(m_expected));
            return false;
        }
        m_remaining = m_expected;
        m_stage = m_expected == 0 ? Stage::done : Stage::sizedBody;
    } else if (m_status == 204 || m_status == 304) {
        m_stage = Stage::done;
    } else {
        m_stage = Stage::bodyUntilClose;
    }
    return true;
}

bool HttpExchange::takeBody(qsizetype count) {
    if (m_limits.maxBodyBytes > 0 && m_received + count > m_limits.maxBodyBytes) {
        finish(Outcome::tooLarge, QStringLiteral("more than %1 bytes").arg(m_limits.maxBodyBytes));
        return false;
    }
    if (m_sink && m_status == 200) {
        try {
            m_sink(QByteArrayView(m_buffer.constData(), count));
        } catch (...) {
            m_sinkError = std::current_exception();
            finish(Outcome::sinkFailed, QStringLiteral("the answer's reader failed"));
            return false;
        }
    } else {
        m_body.append(m_buffer.constData(), count);
    }
    m_received += count;
    m_buffer.remove(0, count);
    return true;
}

// Moves what has arrived of the announced length (of the body or of a chunk) into the body, going
// on to `next` once all of it is there; false when nothing more can be done now.
bool HttpExchange::takeRemaining(Stage next) {
    const qsizetype count = qsizetype(std::min<qint64>(m_remaining, m_buffer.size()));
    if (count == 0 || !takeBody(count))
        return false;
    m_remaining -= count;
    if (m_remaining == 0)
        m_stage = next;
    return true;
}

void HttpExchange::parse() {
    while (m_outcome == Outcome::pending) {
        switch (m_stage) {
        case Stage::tunnel:
            if (!parseTunnelAnswer())
                return;
            break;
        case Stage::statusAndHeaders: {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxHeadBytes)
                    finish(Outcome::broken,
                           QStringLiteral("answer head larger than %1 bytes").arg(kMaxHeadBytes));
                return;
            }
            if (!parseHead(end))
                return;
            break;
        }
        case Stage::sizedBody:
            if (!takeRemaining(Stage::done))
                return;
            break;
        case Stage::chunkSize: {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxChunkLine)
                    finish(Outcome::broken, QStringLiteral("invalid chunk size line"));
                return;
            }
            bool ok = false;
            m_remaining = m_buffer.left(end).split(';').value(0).trimmed().toLongLong(&ok, 16);
            m_buffer.remove(0, end + 2);
            if (!ok || m_remaining < 0) {
                finish(Outcome::broken, QStringLiteral("invalid chunk size"));
                return;
            }
            // The trailers after the last chunk are of no use here.
            m_stage = m_remaining == 0 ? Stage::done : Stage::chunkData;
            break;
        }
        case Stage::chunkData:
            if (!takeRemaining(Stage::chunkEnd))
                return;
            break;
        case Stage::chunkEnd:
            if (m_buffer.size() < 2)
                return;
            m_buffer.remove(0, 2);
            m_stage = Stage::chunkSize;
            break;
        case Stage::bodyUntilClose:
            if (m_buffer.isEmpty() || !takeBody(m_buffer.size()))
                return;
            break;
        case Stage::done:
            finish(Outcome::complete);
            return;
        }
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
    // Nothing more is read: whatever the peer still sends goes nowhere.
    m_socket.abort();
    // Not from inside the socket's own signals: the waiting coroutine goes on from the event loop.
    QTimer::singleShot(0, this, [this] { emit ended(); });
}
