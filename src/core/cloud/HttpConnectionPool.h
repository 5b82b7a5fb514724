#pragma once

#include <QSslSocket>
#include <QString>
#include <memory>

// Connections left open by an answer that allowed it, for the next request of the same thread to
// the same place (scheme, host, port and proxy): no new TCP and TLS handshake per call. A
// connection waits here at most kIdleMs, less than servers usually keep one open unused, and is
// dropped as soon as the peer closes it.
namespace HttpConnectionPool {

constexpr int kIdleMs = 4000;
constexpr int kPerPlace = 4;

// An open connection to `place`, or null.
std::unique_ptr<QSslSocket> take(const QString &place);
void put(const QString &place, std::unique_ptr<QSslSocket> socket);
// Closes this thread's idle connections; a worker does so before it ends.
void closeAll();
int idleCount();

} // namespace HttpConnectionPool
