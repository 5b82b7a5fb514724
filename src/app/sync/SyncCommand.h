#pragma once

#include "SyncOptions.h"
#include "base/DateTime.h"
#include "model/Synchronization.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>
#include <memory>

class RunLock;

// One run of orvane-sync: the command of `options`, its output and its exit code. Every wait
// goes through the event loop, which the background workers post their notifications to.
class SyncCommand : public QObject {
    Q_OBJECT
public:
    explicit SyncCommand(SyncOptions options);
    ~SyncCommand() override;

    // The exit code (SyncExit).
    QCoro::Task<int> run();

private:
    QCoro::Task<int> importCommand();
    QCoro::Task<int> exportCommand();
    QCoro::Task<int> journalCommand();
    int statusCommand();
    QCoro::Task<int> csvCommand();
    // What status and journal read: the store under the data directory's lock when no other
    // program holds it, else read-only (they then change nothing under that program). Answers
    // whether the lock is this process's.
    bool openForReading();

    // SyncExit::ok when this process owns the data directory and is signed in, else the exit code;
    // the message is on standard error.
    QCoro::Task<SyncExit> signIn(const char *command);
    // The cloud refused the session during the runs (it restarted, the token expired): signs in
    // again once with the same password and waits for the runs that resumes. SyncExit::signIn when
    // that sign-in is refused or the new session is refused too.
    QCoro::Task<SyncExit> signInAgainIfRefused();
    // Until no worker of this process runs and no import handed over by an export is pending.
    QCoro::Task<> waitForRuns();
    // The journal entries of the runs started since the command began, oldest first.
    QCoro::Task<QList<Synchronization>> runsOfThisCommand();
    // Prints every run of this command and answers the exit code of the rule.
    QCoro::Task<int> finish();
    QCoro::Task<> reportProgress();

    SyncOptions m_options;
    DateTime m_started;
    QTimer m_progressTimer;
    QString m_lastProgress;
    bool m_reporting = false;
    // Kept for one sign-in again, overwritten when the command ends.
    QString m_password;
    bool m_signedInAgain = false;
    // Runs before this were refused by the cloud and resumed: they do not decide the exit code.
    DateTime m_resumed;
    // This process's hold on the data directory, taken before anything in it is opened.
    std::shared_ptr<RunLock> m_owner;
};
