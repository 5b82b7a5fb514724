#pragma once

#include "ImportRun.h"
#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

class ExportRetry;
class RunLock;
class Store;

// Its member coroutines use `this` across their waits: the service lives as long as the process.
//
// The one gate of this process's synchronization runs, on the user-interface thread: every
// import and export starts here (the screens, the automatic runs, the retries, orvane-sync), and
// here is decided whether it may start now: synchronization switched on or the run forced, the
// cloud reachable, no run of the kind that excludes it going on in the journal, the data
// directory's lock this process's. A run that starts gets its own SyncRun (ImportRun, ExportRun);
// an export refused because a run goes on is tried again by the one retry timer (ExportRetry),
// which also brings out the edits an export could not deliver. A session the cloud no longer
// knows (SessionRefusal) stops every run until someone signs in again; the refused work is
// then resumed by one export, which hands over to the import.
class SyncService : public QObject {
    Q_OBJECT
public:
    // Why the latest run asked for did not start.
    enum class Refusal { none, notEnabled, apiNotReachable, runningHere, otherProcess, signInNeeded };

    // Lives on the user-interface thread for the whole process.
    static SyncService &instance();

    // The import's journal entry (the worker's, or the foreground entry when the initial part
    // failed), nothing when the import may not run now. Does not wait for the worker. An initial
    // import of an empty store brings the tables imported first before it answers.
    QCoro::Task<std::optional<Synchronization>> importAll(bool isForce);
    // The export's entry when one was started; the import's result when there was nothing to
    // export (the export hands over to the import either way); nothing when refused or postponed.
    QCoro::Task<std::optional<Synchronization>> exportAll(bool isForce = false, bool isTransaction = false);

    Refusal lastRefusal() const { return m_refusal; }
    // Runs handed over that have not yet been started or refused (the import after an export, the
    // work resumed after a new sign-in); a program that exits when the work is done waits for
    // them too.
    int handoversInFlight() const { return m_handovers; }
    ExportRetry &retry();

    // Whether runs wait for a new sign-in: the cloud refused the session's token.
    bool waitsForSignIn() const;
    // A new token was taken after a refusal: the export (and the import it hands over to) runs now.
    void signedInAgain();

signals:
    // Runs wait for a new sign-in: the cloud has just refused the session, or someone asked for a
    // run while it waits.
    void signInNeeded();
    // The session has a token the cloud knows again.
    void signedIn();

private:
    SyncService();
    // The checks import and export share: synchronization switched on (or forced), API reachable;
    // each refusal logs its line.
    QCoro::Task<bool> mayTryNow(bool isForce, ApiParam apiParam);
    // No run of this process in the windows (an export, an import within `importWindow` s).
    bool noRunGoingOn(qint64 importWindow);
    // This process's share of the data directory's owner lock, nothing when another program
    // holds it. Taking it over ends the runs a dead program left open in the journal.
    std::shared_ptr<RunLock> takeRunLock(Store &store);
    // The API parameters a run starts with: this thread's, with the limits the store's settings
    // ask for now.
    static ApiParam runParameters(Store &store);
    // The foreground part of an initial import (the tables imported first), decoded and stored
    // in a worker of its own: the caller, the sign-in on the user-interface thread, waits for it
    // without its window freezing. Never fails; a failure ends the entry. `tables` and `entry`
    // come back changed.
    static QCoro::Task<> importFirstInWorker(ApiParam apiParam, std::shared_ptr<QList<TableToImport>> tables,
                                             std::shared_ptr<Synchronization> entry);

    Refusal m_refusal = Refusal::none;
    int m_handovers = 0;
    bool m_lastAllowedByForce = false;
};
