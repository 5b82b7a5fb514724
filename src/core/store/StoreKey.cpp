#include "StoreKey.h"

#include "StoreError.h"
#include "base/PrivateFiles.h"
#include "base/TS.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
QMutex keysMutex;
QHash<QString, std::shared_ptr<const SecretCipher>> heldKeys;
std::optional<StoreKey::Keyring> keyring;

std::optional<QByteArray> readKeyFile(const QString &path) {
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!PrivateFiles::restrictFile(path) || !file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("the key file %1 cannot be read").arg(path));
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    if (key.size() != SecretCipher::kKeySize)
        throw StoreError(QStringLiteral("the key file %1 does not hold a key").arg(path));
    return key;
}

// Makes what was written to the descriptor survive a power cut; false when the system refuses.
bool syncToDisk(int descriptor) {
    return descriptor >= 0 && ::fsync(descriptor) == 0;
}

void writeKeyFile(const QString &path, const QByteArray &key) {
    // Written beside, on the disk, then renamed over: a key file is never seen half-written, and
    // after a power cut it is the old one or the new one, whole.
    const QString partial = path + QStringLiteral(".new");
    QFile file(partial);
    if (!PrivateFiles::makeFile(partial) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(key.toBase64() + '\n') < 0 || !file.flush() || !syncToDisk(file.handle())) {
        QFile::remove(partial);
        throw StoreError(QStringLiteral("the key file %1 cannot be written").arg(path));
    }
    file.close();
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        throw StoreError(QStringLiteral("the key file %1 cannot be written").arg(path));
    }
    // The rename itself lives in the directory.
    const int directory = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = syncToDisk(directory);
    if (directory >= 0)
        ::close(directory);
    if (!synced)
        throw StoreError(QStringLiteral("the key file %1 cannot be written").arg(path));
}

QString keyringFailedNote(const QString &error, const QString &keyFile) {
    return TS::l(QStringLiteral("The desktop keyring cannot be used (%1): the key of the stored "
                                "passwords is kept in the file %2"))
        .arg(error, keyFile);
}

// The key that opens the store (the keyring's, else the key file's); when none does, the first
// one found (the store then drops what it cannot read), else a new one kept where it can be.
StoreKey::Loaded load(const QString &storePath, const StoreKey::Opens &opens, bool mayCreate) {
    const QString keyFile = StoreKey::keyFilePath(storePath);
    const QString entry = QFileInfo(storePath).absoluteFilePath();
    std::optional<StoreKey::KeyringAnswer> answer;
    std::shared_ptr<const SecretCipher> fromKeyring;
    if (keyring) {
        answer = keyring->read(entry);
        if (answer->status == StoreKey::KeyringAnswer::Status::found &&
            answer->key.size() == SecretCipher::kKeySize)
            fromKeyring = std::make_shared<const SecretCipher>(answer->key);
        if (fromKeyring && (!opens || opens(*fromKeyring)))
            return {fromKeyring, {}};
    }
    const bool keyringFailed = answer && answer->status == StoreKey::KeyringAnswer::Status::failed;
    const QString note = keyringFailed ? keyringFailedNote(answer->error, keyFile) : QString();
    std::shared_ptr<const SecretCipher> fromFile;
    if (std::optional<QByteArray> key = readKeyFile(keyFile))
        fromFile = std::make_shared<const SecretCipher>(*key);
    if (fromFile && (!opens || opens(*fromFile)))
        return {fromFile, note};
    // The store's values are sealed under a key found nowhere: the keyring that failed may hold it.
    if (opens && keyringFailed)
        throw StoreError(
            TS::l(QStringLiteral("The desktop keyring does not answer (%1). Unlock it, then sign in "
                                 "again: the stored passwords wait for it."))
                .arg(answer->error));
    if (fromKeyring)
        return {fromKeyring, {}};
    if (fromFile)
        return {fromFile, note};
    const QByteArray key = SecretCipher::newKey();
    if (!mayCreate)
        return {std::make_shared<const SecretCipher>(key), {}, false};
    const bool keyringUsable = answer && answer->status == StoreKey::KeyringAnswer::Status::notFound;
    if (keyringUsable) {
        const QString error = keyring->write(entry, key);
        if (error.isEmpty())
            return {std::make_shared<const SecretCipher>(key), note};
        writeKeyFile(keyFile, key);
        return {std::make_shared<const SecretCipher>(key), keyringFailedNote(error, keyFile)};
    }
    writeKeyFile(keyFile, key);
    return {std::make_shared<const SecretCipher>(key), note};
}
} // namespace

void StoreKey::setKeyring(std::optional<Keyring> chosen) {
    QMutexLocker locker(&keysMutex);
    keyring = std::move(chosen);
}

QString StoreKey::keyFilePath(const QString &storePath) {
    return storePath + QStringLiteral(".key");
}

StoreKey::Loaded StoreKey::forStore(const QString &storePath, const Opens &opens, bool mayCreate) {
    QMutexLocker locker(&keysMutex);
    const QString path = QFileInfo(storePath).absoluteFilePath();
    if (const auto held = heldKeys.constFind(path); held != heldKeys.cend())
        return {*held, {}};
    Loaded loaded = load(path, opens, mayCreate);
    // A key kept nowhere is not held either: the next opening looks again.
    if (loaded.kept)
        heldKeys.insert(path, loaded.cipher);
    return loaded;
}

void StoreKey::forgetHeldKeys() {
    QMutexLocker locker(&keysMutex);
    heldKeys.clear();
}
