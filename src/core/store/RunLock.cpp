#include "RunLock.h"

#include "base/PrivateFiles.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <map>

namespace {
struct Hold {
    std::unique_ptr<QLockFile> file;
    int shares = 0;
    bool reconciled = false; // the runs left by a holder that died have been looked at
};

QMutex holdsMutex;
std::map<QString, Hold> holds; // by directory

// Takes the lock file of `path`. A file whose holder cannot be read (empty, as a power cut between
// creating and writing it leaves it, or garbled) is taken over when no process holds it open
// locked: a holder writes its line right after locking the file, so such a file is only ever left.
std::unique_ptr<QLockFile> takeLockFile(const QString &path) {
    auto file = std::make_unique<QLockFile>(path);
    // A run may last hours: only a holder that no longer lives makes the lock stale, never its age.
    file->setStaleLockTime(0);
    qint64 pid = 0;
    QString host;
    QString application;
    const bool existed = QFileInfo::exists(path);
    const bool readable = existed && file->getLockInfo(&pid, &host, &application);
    if (file->tryLock(0)) {
        // QLockFile took over the lock of a process of this computer that is gone.
        if (existed && readable)
            qWarning().noquote() << QStringLiteral(
                                        "%1: taken over from %2 (process %3 on %4), which has ended")
                                        .arg(QDir::toNativeSeparators(path), application)
                                        .arg(pid)
                                        .arg(host);
        return file;
    }
    if (file->error() != QLockFile::LockFailedError || readable || !QFileInfo::exists(path))
        return nullptr;
    // removeStaleLockFile removes the file only when no process holds it locked.
    if (!file->removeStaleLockFile() || !file->tryLock(0))
        return nullptr;
    qWarning().noquote() << QStringLiteral("%1: taken over: it named no process that holds it (empty or "
                                           "unreadable, as an interrupted write leaves it)")
                                .arg(QDir::toNativeSeparators(path));
    return file;
}
} // namespace

QString RunLock::filePath(const QString &directory) {
    return QDir(directory).filePath(QStringLiteral("DbAccess.lock"));
}

std::shared_ptr<RunLock> RunLock::acquire(const QString &directory, bool *fresh) {
    QMutexLocker locker(&holdsMutex);
    Hold &hold = holds[directory];
    if (hold.shares == 0) {
        PrivateFiles::makeDirectory(directory);
        std::unique_ptr<QLockFile> file = takeLockFile(filePath(directory));
        if (!file) {
            holds.erase(directory);
            return nullptr;
        }
        hold.file = std::move(file);
    }
    ++hold.shares;
    if (fresh) {
        *fresh = !hold.reconciled;
        hold.reconciled = true;
    }
    return std::shared_ptr<RunLock>(new RunLock(directory));
}

RunLock::~RunLock() {
    QMutexLocker locker(&holdsMutex);
    auto found = holds.find(m_directory);
    if (found == holds.end() || --found->second.shares > 0)
        return;
    found->second.file->unlock();
    holds.erase(found);
}
