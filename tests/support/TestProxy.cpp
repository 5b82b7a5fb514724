/*
 * An HTTP proxy for tests that sends accepted connections to one fixed upstream, whatever host the
 * request names. serve() gathers the request head, handleHead() checks the credentials and
 * rewrites or tunnels the request, and once the upstream is connected the two sockets are piped
 * into each other. The upstream socket is a child of the client socket, which deletes itself on
 * disconnect, so both go together.
 */
#include "TestProxy.h"

#include <QTcpSocket>

TestProxy::TestProxy(QHostAddress upstreamAddress, quint16 upstreamPort)
    : m_upstreamAddress(std::move(upstreamAddress)), m_upstreamPort(upstreamPort) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = nextPendingConnection())
            serve(client);
    });
}

bool TestProxy::start() {
    return listen(QHostAddress::LocalHost, 0);
}

QByteArray TestProxy::url() const {
    return "http://127.0.0.1:" + QByteArray::number(serverPort());
}

void TestProxy::serve(QTcpSocket *client) {
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    // The head first; what follows it is piped once the upstream is chosen.
    connect(client, &QTcpSocket::readyRead, this, [this, client] {
        // This handler stays connected after the head is done; the flag stops it from taking bytes
        // meant for the pipe.
        if (client->property("piped").toBool())
            return;
        // A head may arrive in pieces, so the blank line is searched for in all bytes so far.
        QByteArray buffered = client->property("head").toByteArray() + client->readAll();
        const qsizetype end = buffered.indexOf("\r\n\r\n");
        if (end < 0) {
            client->setProperty("head", buffered);
            return;
        }
        client->setProperty("piped", true);
        handleHead(client, buffered);
    });
}

void TestProxy::handleHead(QTcpSocket *client, QByteArray buffered) {
    const qsizetype end = buffered.indexOf("\r\n\r\n");
    QList<QByteArray> lines = buffered.left(end).split('\n');
    const QByteArray rest = buffered.mid(end + 4);
    QByteArray authorization;
    QList<QByteArray> kept;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at LF leaves a CR on the line, which trimmed() removes.
        const QByteArray line = lines[i].trimmed();
        const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
        if (name == "proxy-authorization")
            authorization = line.mid(line.indexOf(':') + 1).trimmed();
        else if (name != "connection" && name != "proxy-connection" && name != "keep-alive")
            kept << line;
    }
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    // Empty credentials turn the check off; otherwise the header value must match exactly.
    if (!m_credentials.isEmpty() && authorization != "Basic " + m_credentials.toBase64()) {
        ++m_refused;
        client->write(
            "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
            "Content-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    auto *upstream = new QTcpSocket(client);
    const bool tunnel = request.value(0) == "CONNECT";
    QByteArray first;
    if (tunnel) {
        ++m_tunnels;
    } else {
        // "GET http://host:port/path HTTP/1.1" goes on as "GET /path HTTP/1.1", one request per
        // connection.
        QByteArray target = request.value(1);
        const qsizetype scheme = target.indexOf("://");
        const qsizetype path = scheme < 0 ? 0 : target.indexOf('/', scheme + 3);
        target = path < 0 ? QByteArray("/") : target.mid(path);
        first = request.value(0) + ' ' + target + ' ' + request.value(2) + "\r\n" + kept.join("\r\n") +
                "\r\nConnection: close\r\n\r\n" + rest;
    }
    ++m_forwarded;
    connect(upstream, &QTcpSocket::connected, client, [client, upstream, tunnel, first, rest] {
        if (tunnel) {
            // A tunnelling client waits for this answer before it starts its own protocol, such as
            // TLS; rest holds anything it sent early.
            client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            upstream->write(rest);
        } else {
            upstream->write(first);
        }
        connect(client, &QTcpSocket::readyRead, upstream,
                [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client,
                [client, upstream] { client->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [client, upstream] {
            // Passes on what the upstream sent last; disconnectFromHost() then still sends pending
            // writes before it closes.
            client->write(upstream->readAll());
            client->disconnectFromHost();
        });
        connect(client, &QTcpSocket::disconnected, upstream, [upstream] { upstream->disconnectFromHost(); });
    });
    upstream->connectToHost(m_upstreamAddress, m_upstreamPort);
}
