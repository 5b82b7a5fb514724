#pragma once

#include "CloudStore.h"

#include <QString>

// Administrator passwords are kept as salted PBKDF2-HMAC-SHA256; secrets come from the system's
// cryptographically secure generator.
class PasswordHasher {
public:
    static constexpr int kIterations = 100000;

    static StoredCredential hash(const QString &password, int iterations = kIterations);
    static bool verify(const QString &password, const StoredCredential &credential);
    static QString randomToken();
    // 20 characters from an alphabet without look-alike characters.
    static QString randomPassword();
};
