#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

// What the window needs when the cloud no longer knows the session (it restarted, or the token
// expired): to be told, the user to sign in as again, and that sign-in. Edits keep waiting in the
// store meanwhile; the refused runs resume once it succeeds. The window reaches it only through this.
class SessionRenewal : public QObject {
    Q_OBJECT
public:
    // Lives on the user-interface thread for the whole process.
    static SessionRenewal &instance();

    // Whether synchronization waits for the password.
    bool isWaiting() const;
    // The signed-in user's login, "" when nobody is signed in.
    QString userName() const;
    // Answers "" once signed in again, else the message to show.
    QCoro::Task<QString> signIn(QString password);

signals:
    // The password is wanted: the cloud has just refused the session, or someone asked for a run
    // while it waits.
    void asked();
    // isWaiting() changed.
    void waitingChanged(bool waiting);

private:
    SessionRenewal();
};
