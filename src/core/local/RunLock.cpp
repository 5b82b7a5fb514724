#include "RunLock.h"

#include "base/PrivateFiles.h"

#include <QDir>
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
} // namespace

QString RunLock::filePath(const QString &directory) {
    return QDir(directory).filePath(QStringLiteral("DbAccess.lock"));
}

std::shared_ptr<RunLock> RunLock::acquire(const QString &directory, bool *fresh) {
    QMutexLocker locker(&holdsMutex);
    Hold &hold = holds[directory];
    const bool takeOver = hold.shares == 0;
    if (takeOver) {
        PrivateFiles::makeDirectory(directory);
        auto file = std::make_unique<QLockFile>(filePath(directory));
        // A run may last hours: only a holder that no longer lives makes the lock stale, never its age.
        file->setStaleLockTime(0);
        if (!file->tryLock(0)) {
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
