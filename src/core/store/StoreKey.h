#pragma once

#include "SecretCipher.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Where the data key that seals a store's secrets is kept: in the desktop keyring when the window
// has one (setKeyring), else in the key file beside the store ("DbAccess.sqlite.key", 0600), as
// for orvane-sync and the tests. A key is read once per store and process.
//
// A store's key is the one that opens its key check: the keyring's, else the key file's. So the
// window (keyring, then file) and orvane-sync (file only) find the same key for one data directory:
// once orvane-sync has made a key file for it, the window uses that file too. While the store holds
// sealed values, a keyring that is locked or does not answer never leads to a new key: the opening
// fails, saying so, and the next one asks the keyring again. A key is made only when none is found
// anywhere; a store whose secrets were sealed under a lost key notices it by its key check (Store)
// and reads them again from the cloud.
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
        QString note;     // where the key was looked for and why it is elsewhere, told once; "" when usual
        bool kept = true; // false for a key made for one reading only, kept nowhere
    };
    // Whether a key opens the store's key check; none while the store holds no sealed value.
    using Opens = std::function<bool(const SecretCipher &cipher)>;
    // The key of the store file `storePath`. Throws StoreError when a key file is there but
    // cannot be read, a new key cannot be kept anywhere, or the keyring fails while the store's
    // values are sealed under a key found nowhere else. `mayCreate` false (a reader that writes
    // nothing) keeps a key made for want of one in memory only.
    static Loaded forStore(const QString &storePath, const Opens &opens = {}, bool mayCreate = true);
    static QString keyFilePath(const QString &storePath);
    // Drops the keys this process holds (tests that take a key away).
    static void forgetHeldKeys();
};
