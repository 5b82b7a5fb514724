#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// Seals the secret fields of the store with AES-256-GCM under the store's data key. A sealed value
// is text: "v1:" and the base64 of a fresh 96-bit nonce, the ciphertext and the 128-bit tag. The
// associated data names where the value belongs ("AdminServer.password"), so a value moved to
// another column or table does not open there.
class SecretCipher {
public:
    static constexpr qsizetype kKeySize = 32;

    // `key` has kKeySize bytes.
    explicit SecretCipher(QByteArray key);
    ~SecretCipher();
    SecretCipher(const SecretCipher &) = delete;
    SecretCipher &operator=(const SecretCipher &) = delete;

    QByteArray seal(QByteArrayView plain, QByteArrayView context) const;
    // The clear bytes; nothing when the value is not sealed, was sealed under another key or for
    // another place, or was changed.
    std::optional<QByteArray> open(QByteArrayView sealed, QByteArrayView context) const;
    static bool isSealed(QByteArrayView value);

    // A new random key; throws StoreError when the system's random source fails.
    static QByteArray newKey();

private:
    QByteArray m_key;
    // Tells this cipher's key from any other that a thread's cipher contexts were set up for.
    quint64 m_serial;
};
