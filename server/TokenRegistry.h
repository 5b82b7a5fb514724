#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <mutex>
#include <optional>

// Session tokens handed out by "loginadmin": random, kept in memory only, valid for a limited time.
class TokenRegistry {
public:
    static constexpr qint64 kLifetimeSeconds = 12 * 3600;
    static constexpr int kMaxTokens = 10000;

    QString issue(const QString &login);
    // The login the token was issued to, when it is known and not expired.
    std::optional<QString> loginOf(const QString &token);

private:
    struct Entry {
        QString login;
        QDateTime expires;
    };
    void dropExpired(const QDateTime &now);

    std::mutex m_mutex;
    QHash<QString, Entry> m_tokens;
};
