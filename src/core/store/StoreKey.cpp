#include "StoreKey.h"

#include "StoreError.h"
#include "base/PrivateFiles.h"
#include "base/TS.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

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

void writeKeyFile(const QString &path, const QByteArray &key) {
    // Written beside and renamed: a key file is never seen half-written.
    const QString partial = path + QStringLiteral(".new");
    QFile file(partial);
    if (!PrivateFiles::makeFile(partial) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(key.toBase64() + '\n') < 0 || !file.flush()) {
        QFile::remove(partial);
        throw StoreError(QStringLiteral("the key file %1 cannot be written").arg(path));
    }
    file.close();
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        throw StoreError(QStringLiteral("the key file %1 cannot be written").arg(path));
}

// The key from the keyring, else the key file, else a new one kept where it can be.
StoreKey::Loaded load(const QString &storePath) {
    const QString keyFile = StoreKey::keyFilePath(storePath);
    const QString entry = QFileInfo(storePath).absoluteFilePath();
    QString note;
    bool keyringUsable = false;
    if (keyring) {
        const StoreKey::KeyringAnswer answer = keyring->read(entry);
        if (answer.status == StoreKey::KeyringAnswer::Status::found &&
            answer.key.size() == SecretCipher::kKeySize)
            return {std::make_shared<const SecretCipher>(answer.key), {}};
        keyringUsable = answer.status == StoreKey::KeyringAnswer::Status::notFound;
        if (!keyringUsable)
            note = TS::l(QStringLiteral("The desktop keyring cannot be used (%1): the key of the stored "
                                        "passwords is kept in the file %2"))
                       .arg(answer.error, keyFile);
    }
    if (std::optional<QByteArray> key = readKeyFile(keyFile))
        return {std::make_shared<const SecretCipher>(*key), note};
    const QByteArray key = SecretCipher::newKey();
    if (keyringUsable) {
        const QString error = keyring->write(entry, key);
        if (error.isEmpty())
            return {std::make_shared<const SecretCipher>(key), note};
        note = TS::l(QStringLiteral("The desktop keyring cannot be used (%1): the key of the stored "
                                    "passwords is kept in the file %2"))
                   .arg(error, keyFile);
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

StoreKey::Loaded StoreKey::forStore(const QString &storePath) {
    QMutexLocker locker(&keysMutex);
    const QString path = QFileInfo(storePath).absoluteFilePath();
    if (const auto held = heldKeys.constFind(path); held != heldKeys.cend())
        return {*held, {}};
    Loaded loaded = load(path);
    heldKeys.insert(path, loaded.cipher);
    return loaded;
}

void StoreKey::forgetHeldKeys() {
    QMutexLocker locker(&keysMutex);
    heldKeys.clear();
}
