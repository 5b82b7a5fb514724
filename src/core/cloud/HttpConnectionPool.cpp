/*
 * Keeps open sockets in a thread-local table by place so a later request can go over one of them.
 * The pool owns a socket from put, which releases it from its unique_ptr, until take wraps it
 * again, drop deletes it or its watch sees it disconnect. Both take and drop cut the watch first,
 * so it acts on listed sockets alone.
 */
#include "HttpConnectionPool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>

namespace {
struct Idle {
    QSslSocket *socket;
    QDeadlineTimer until;
    QMetaObject::Connection watch; // takes it out when the peer closes it
};

struct Pool {
    QHash<QString, QList<Idle>> idle;

    // The watch goes first because abort can emit disconnected: the watch would then remove
    // entries from a list being walked here and schedule a second deletion.
    static void drop(const Idle &entry) {
        QObject::disconnect(entry.watch);
        entry.socket->abort();
        delete entry.socket;
    }
    ~Pool() {
        // At the end of the main thread the application (and its event dispatcher) may be gone
        // already; the process ends anyway.
        if (!QCoreApplication::instance())
            return;
        for (const QList<Idle> &list : std::as_const(idle))
            for (const Idle &entry : list)
                drop(entry);
    }
};

// Sockets belong to the thread that made them.
thread_local Pool pool;

// Bytes waiting on an idle socket answer no request and would be read as the start of the next
// answer.
bool usable(const Idle &entry) {
    return !entry.until.hasExpired() && entry.socket->state() == QAbstractSocket::ConnectedState &&
           entry.socket->bytesAvailable() == 0;
}
} // namespace

namespace HttpConnectionPool {

std::unique_ptr<QSslSocket> take(const QString &place) {
    auto found = pool.idle.find(place);
    if (found == pool.idle.end())
        return nullptr;
    std::unique_ptr<QSslSocket> socket;
    while (!socket && !found->isEmpty()) {
        // put appends, so the last entry is the newest and has the most time left.
        const Idle entry = found->takeLast();
        if (usable(entry)) {
            QObject::disconnect(entry.watch);
            socket.reset(entry.socket);
        } else {
            Pool::drop(entry);
        }
    }
    if (found->isEmpty())
        pool.idle.erase(found);
    return socket;
}

void put(const QString &place, std::unique_ptr<QSslSocket> socket) {
    QList<Idle> &list = pool.idle[place];
    // Makes room before appending: with kPerPlace at 4, a fifth socket pushes out the oldest.
    while (list.size() >= kPerPlace)
        Pool::drop(list.takeFirst());
    QSslSocket *raw = socket.release();
    const auto watch = QObject::connect(raw, &QSslSocket::disconnected, raw, [place, raw] {
        auto found = pool.idle.find(place);
        if (found == pool.idle.end())
            return;
        for (qsizetype i = 0; i < found->size(); ++i) {
            if ((*found)[i].socket == raw) {
                found->removeAt(i);
                // This runs inside the socket's own signal, so the deletion waits for the event
                // loop.
                raw->deleteLater();
                return;
            }
        }
    });
    list.append({raw, QDeadlineTimer(kIdleMs), watch});
}

void closeAll() {
    for (const QList<Idle> &list : std::as_const(pool.idle))
        for (const Idle &entry : list)
            Pool::drop(entry);
    pool.idle.clear();
}

int idleCount() {
    int count = 0;
    for (const QList<Idle> &list : std::as_const(pool.idle))
        count += int(list.size());
    return count;
}

} // namespace HttpConnectionPool
