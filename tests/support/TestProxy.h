#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>

// A small HTTP proxy on 127.0.0.1 for tests: it takes requests in absolute form and CONNECT
// tunnels, and sends every one of them to one upstream address whatever host it names (so a test
// can call a made-up remote host). With credentials set, it answers 407 to a request without them.
class TestProxy : public QTcpServer {
public:
    TestProxy(QHostAddress upstreamAddress, quint16 upstreamPort);
    bool start();
    QByteArray url() const; // "http://127.0.0.1:port"
    // "user:password" a request must bring in Proxy-Authorization (Basic); empty: none needed.
    void requireCredentials(const QByteArray &userColonPassword) { m_credentials = userColonPassword; }

    int forwarded() const { return m_forwarded; } // requests and tunnels let through
    int refused() const { return m_refused; }     // answered 407
    int tunnels() const { return m_tunnels; }     // of which CONNECT

private:
    void serve(QTcpSocket *client);
    void handleHead(QTcpSocket *client, QByteArray head);

    QHostAddress m_upstreamAddress;
    quint16 m_upstreamPort;
    QByteArray m_credentials;
    int m_forwarded = 0;
    int m_refused = 0;
    int m_tunnels = 0;
};
