#pragma once

#include "CloudStore.h"

#include <QString>

// Fills an empty store with a believable customer base: the same `companies` count always gives
// the same records (resellers, companies, servers, users, access links, databases, devices,
// tokens, statistics), written in one transaction.
class DemoSeeder {
public:
    static constexpr qint64 kAdminRole = 10314;

    // Counts of records written per table, in seeding order; empty when the store already held data.
    static QList<QPair<QString, qint64>> seed(CloudStore &store, int companies);

    // Makes sure the administrator exists: a hashed credential for `login` (set to `password` when
    // one is given) and an "adminuser" record with the administrator's role, so that the client's
    // user lookup after login finds it. Answers whether a credential now exists.
    static bool ensureAdministrator(CloudStore &store, const QString &login, const QString &password);
};
