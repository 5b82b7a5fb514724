#pragma once

#include "SecretCipher.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where the data key that seals a store's secrets is kept: in the desktop keyring when the window
// has one (setKeyring), else in the key file beside the store ("DbAccess.sqlite.key", 0600), as
// for orvane-sync and the tests. A key is read once per store and process, and made when none is
// found anywhere: a store whose secrets were sealed under a lost key notices it by its key check
// (Store) and reads them again from the cloud.
class StoreKey {
public:
    struct KeyringAnswer {
        enum class Status { found, notFound, failed };
        Status status = Status::failed;
        QByteArray key;
        QString error; // the keyring's own words when it failed
    };
    struct Keyring {
        std::function<KeyringAnswer(const QString &entry)> read;
        std::function<QString(const QString &entry, const QByteArray &key)> write; // "" when kept
    };
    // The keyring asked first from now on; none (the default) keeps every key in its key file.
    static void setKeyring(std::optional<Keyring> keyring);

    struct Loaded {
        std::shared_ptr<const SecretCipher> cipher;
        QString note; // where the key was looked for and why it is elsewhere, told once; "" when usual
    };
    // The key of the store file `storePath`. Throws StoreError when a key file is there but
    // cannot be read, or a new key cannot be kept anywhere.
    static Loaded forStore(const QString &storePath);
    static QString keyFilePath(const QString &storePath);
    // Drops the keys this process holds (tests that take a key away).
    static void forgetHeldKeys();
};
