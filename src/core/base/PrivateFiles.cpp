/*
 * Narrows files and directories to their owner through POSIX calls, reporting failure by false and
 * not by an exception.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool PrivateFiles::makeDirectory(const QString &path) {
    if (!QDir().mkpath(path))
        return false;
    // mkpath() also succeeds on an existing directory and leaves its mode alone, so the mode is
    // set here; parents keep theirs.
    return ::chmod(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

bool PrivateFiles::makeFile(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    // Created with the narrow mode at once, so that no other user ever sees it open.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    ::close(fd);
    // The mode given to open() counts only for a new file; this narrows one that existed, whose
    // content stays, as O_TRUNC is not given.
    return ::chmod(name.constData(), S_IRUSR | S_IWUSR) == 0;
}

bool PrivateFiles::restrictFile(const QString &path) {
    if (!QFileInfo::exists(path))
        return true;
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}
