/*
 * Derives salted PBKDF2 hashes from passwords, checks guesses against them and draws random tokens
 * and passwords. hash() keeps the salt and the iteration count next to the derived key, so
 * verify() can repeat the same derivation even after the default count changes. Both go through
 * pbkdf2(), which throws when OpenSSL reports a failure instead of returning a key.
 */
#include "PasswordHasher.h"

#include <QRandomGenerator>
#include <openssl/evp.h>
#include <stdexcept>

namespace {

QByteArray randomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    // Filled in 32-bit words, so count must be a multiple of 4; the callers ask for 16 and 32
    // bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

// PBKDF2 with HMAC-SHA-256, 32 bytes.
QByteArray pbkdf2(const QString &password, const QByteArray &salt, int iterations) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char *>(key.data())) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return key;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Differences are gathered without leaving early, so the time taken does not tell where
        // the first differing byte is.
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return diff == 0;
}

} // namespace

StoredCredential PasswordHasher::hash(const QString &password, int iterations) {
    StoredCredential c;
    c.salt = randomBytes(16);
    c.iterations = iterations;
    c.hash = pbkdf2(password, c.salt, iterations);
    return c;
}

bool PasswordHasher::verify(const QString &password, const StoredCredential &credential) {
    if (credential.iterations <= 0) {
        return false;
    }
    return constantTimeEqual(pbkdf2(password, credential.salt, credential.iterations), credential.hash);
}

QString PasswordHasher::randomToken() {
    return QString::fromLatin1(randomBytes(32).toHex());
}

QString PasswordHasher::randomPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    // Leaves out the terminating NUL: bounded(size) yields 0 to size - 1.
    const int size = int(sizeof(alphabet)) - 1;
    QString password;
    for (int i = 0; i < 20; ++i) {
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(size)]);
    }
    return password;
}
