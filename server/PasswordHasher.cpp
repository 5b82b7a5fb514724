#include "PasswordHasher.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

QByteArray randomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return diff == 0;
}

} // namespace

StoredCredential PasswordHasher::hash(const QString &password, int iterations) {
    StoredCredential c;
    c.salt = randomBytes(16);
    c.iterations = iterations;
    c.hash = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), c.salt,
                                                iterations, 32);
    return c;
}

bool PasswordHasher::verify(const QString &password, const StoredCredential &credential) {
    if (credential.iterations <= 0) {
        return false;
    }
    const QByteArray derived = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), credential.salt, credential.iterations, 32);
    return constantTimeEqual(derived, credential.hash);
}

QString PasswordHasher::randomToken() {
    return QString::fromLatin1(randomBytes(32).toHex());
}

QString PasswordHasher::randomPassword() {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    const int size = int(sizeof(alphabet)) - 1;
    QString password;
    for (int i = 0; i < 20; ++i) {
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(size)]);
    }
    return password;
}
