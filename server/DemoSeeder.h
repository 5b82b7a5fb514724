#pragma once

#include "CloudStore.h"

#include <QString>

// Fills an empty store with a believable customer base: the same `companies` count always gives
// the same records (resellers, companies, servers, users, access links, databases, devices,
// tokens, statistics), written in one transaction.
class DemoSeeder {
public:
    static constexpr qint64 kAdminRole = 10314;

    // `counts`: the records written per table, in seeding order; empty when the store already held
    // data. False with `error` set when the store failed: then nothing was written.
    static bool seed(CloudStore &store, int companies, QList<QPair<QString, qint64>> *counts, QString *error);

    // Makes sure the administrator exists: a hashed credential for `login` (set to `password` when
    // one is given) and an "adminuser" record with the administrator's role, so that the client's
    // user lookup after login finds it. False with `error` set when there is still no credential.
    static bool ensureAdministrator(CloudStore &store, const QString &login, const QString &password,
                                    QString *error);
};
