/*
 * Maps random session tokens to the login they were issued to, under one mutex. issue() makes room
 * before it inserts, so the table never holds more than kMaxTokens entries. loginOf() only reads
 * and leaves expired entries for the next issue() to drop.
 */
#include "TokenRegistry.h"

#include "PasswordHasher.h"

QString TokenRegistry::issue(const QString &login) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::lock_guard lock(m_mutex);
    dropExpired(now);
    // A client that logs in in a loop must not grow the table without bound: forget the oldest.
    while (m_tokens.size() >= kMaxTokens) {
        auto oldest = m_tokens.begin();
        for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it) {
            if (it->expires < oldest->expires) {
                oldest = it;
            }
        }
        m_tokens.erase(oldest);
    }
    const QString token = PasswordHasher::randomToken();
    m_tokens.insert(token, {login, now.addSecs(kLifetimeSeconds)});
    return token;
}

std::optional<QString> TokenRegistry::loginOf(const QString &token) {
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::lock_guard lock(m_mutex);
    const auto it = m_tokens.constFind(token);
    // Expiry is checked here too, because dropExpired() runs only when a token is issued.
    if (it == m_tokens.constEnd() || it->expires <= now) {
        return std::nullopt;
    }
    return it->login;
}

// The caller must hold m_mutex; locking it again here would block the thread on itself.
void TokenRegistry::dropExpired(const QDateTime &now) {
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        it = it->expires <= now ? m_tokens.erase(it) : std::next(it);
    }
}
