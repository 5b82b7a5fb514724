#include "TokenRegistry.h"

#include "PasswordHasher.h"

QString TokenRegistry::issue(const QString &login) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::lock_guard lock(mutex_);
    dropExpired(now);
    // A client that logs in in a loop must not grow the table without bound: forget the oldest.
    while (tokens_.size() >= kMaxTokens) {
        auto oldest = tokens_.begin();
        for (auto it = tokens_.begin(); it != tokens_.end(); ++it) {
            if (it->expires < oldest->expires) {
                oldest = it;
            }
        }
        tokens_.erase(oldest);
    }
    const QString token = PasswordHasher::randomToken();
    tokens_.insert(token, {login, now.addSecs(kLifetimeSeconds)});
    return token;
}

std::optional<QString> TokenRegistry::loginOf(const QString &token) {
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::lock_guard lock(mutex_);
    const auto it = tokens_.constFind(token);
    if (it == tokens_.constEnd() || it->expires <= now) {
        return std::nullopt;
    }
    return it->login;
}

void TokenRegistry::dropExpired(const QDateTime &now) {
    for (auto it = tokens_.begin(); it != tokens_.end();) {
        it = it->expires <= now ? tokens_.erase(it) : std::next(it);
    }
}
