#pragma once

#include <QString>
#include <memory>

// The owner lock of a data directory ("DbAccess.lock"): a process holds it from the moment it
// saves the journal entry of an import or export until its last run there has ended. Another
// process on the same directory (the application or a second orvane-sync) is refused while the
// holder lives; a holder that died (crash, SIGKILL) leaves a lock the next process takes over at
// once, and so does a lock file that names no holder (empty or garbled) while no process holds it
// locked; either takeover is a warning in the log. Inside one process the runs share the hold.
// The store is opened for writing only under it (Store), or read-only.
class RunLock {
public:
    // A share of this process's hold on the lock of `directory`; nothing when another live
    // process holds it. `fresh` tells the first caller that asks for it, since this process took
    // the lock over, that the runs a holder that died left open are still to be ended (a share
    // taken without asking, to own the directory before its store is opened, leaves that to the
    // first run).
    static std::shared_ptr<RunLock> acquire(const QString &directory, bool *fresh = nullptr);

    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    static QString filePath(const QString &directory);

private:
    explicit RunLock(QString directory) : m_directory(std::move(directory)) {}
    QString m_directory;
};
