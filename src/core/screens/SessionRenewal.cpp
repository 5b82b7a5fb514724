/*
 * Passes the sign-in signals of SyncService on to the window and sends the password the user
 * enters to SessionService. It keeps no state of its own: isWaiting() and userName() ask the
 * services at each call.
 */
#include "SessionRenewal.h"

#include "session/SessionService.h"
#include "sync/SyncService.h"

#include <QCoreApplication>

SessionRenewal &SessionRenewal::instance() {
    // Created at the first call and never deleted, so no destructor runs at exit.
    static SessionRenewal *renewal = new SessionRenewal();
    return *renewal;
}

SessionRenewal::SessionRenewal() {
    // The first call may come from another thread; after the move, signals from other threads are
    // queued to the application's thread. The application object must exist by then.
    moveToThread(QCoreApplication::instance()->thread());
    SyncService &sync = SyncService::instance();
    connect(&sync, &SyncService::signInNeeded, this, [this] {
        emit waitingChanged(true);
        // Asked only while someone is signed in: a run refused after a sign-out asks nobody.
        if (!userName().isEmpty())
            emit asked();
    });
    connect(&sync, &SyncService::signedIn, this, [this] { emit waitingChanged(false); });
}

bool SessionRenewal::isWaiting() const {
    return !userName().isEmpty() && SyncService::instance().waitsForSignIn();
}

QString SessionRenewal::userName() const {
    return SessionService::userId();
}

QCoro::Task<QString> SessionRenewal::signIn(QString password) {
    auto signingIn = SessionService::signInAgain(std::move(password));
    co_return co_await signingIn;
}
