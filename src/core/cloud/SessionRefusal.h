#pragma once

#include <QObject>
#include <QString>

// The cloud answered a data call with 401: it no longer knows the session's token (it restarted,
// or the token expired overnight). Every later call with that token fails the same way, so the
// runs stop until someone signs in again. Told from any thread, by the call that was refused;
// heard on the user-interface thread.
class SessionRefusal : public QObject {
    Q_OBJECT
public:
    // Lives on the user-interface thread for the whole process.
    static SessionRefusal &instance();

    // A call made with `token` was answered 401; any thread. A token other than the session's
    // (a run that started before a new sign-in) changes nothing.
    static void report(const QString &token);
    // Whether the session's current token has been refused; user-interface thread.
    bool isRefused() const;

signals:
    // The session's token was refused for the first time.
    void refused();

private:
    SessionRefusal();
    void take(const QString &token);

    QString m_refusedToken; // kept in memory only, to tell an old run's refusal from the session's
};
