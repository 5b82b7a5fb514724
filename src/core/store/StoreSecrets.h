#pragma once

#include "SqliteConnection.h"

#include <QStringList>

// What the store keeps about the sealing of its secret fields, in the table "StoreSecrets" (name,
// value): a known text sealed under the data key ("keyCheck"), which tells at the opening whether
// the key found is the one the secrets were sealed with, and the collections whose secrets were
// lost with their key ("loadAgain"), which the next import loads again from the cloud.
namespace StoreSecrets {

inline constexpr const char *kTable = "StoreSecrets";

void create(SqliteConnection &connection);

enum class KeyCheck { absent, matches, differs };
KeyCheck checkKey(SqliteConnection &connection);
// Whether the store has a key check, that is values sealed under some key. Reads only.
bool hasKeyCheck(SqliteConnection &connection);
// Whether that key opens the store's key check. Reads only.
bool opensKeyCheck(SqliteConnection &connection, const SecretCipher &cipher);
void writeKeyCheck(SqliteConnection &connection);

// Seals every value of the secret fields and the SyncState rows of their records, all clear in a
// store of an older version; answers how many were sealed.
qint64 sealClearValues(SqliteConnection &connection);
// Opens the SyncState rows of records without secrets that an older version sealed; answers how
// many were opened.
qint64 openPlainSyncStates(SqliteConnection &connection);

// After the key is lost: the records of collections with secrets go, but for edits waiting for
// export, whose secrets become missing; their merge bases and conflicts go too (they hold
// secrets), those of the other collections stay. Answers the collections to load again, also
// kept in the store until clearLoadAgain.
QStringList dropUnreadable(SqliteConnection &connection);

QStringList loadAgain(SqliteConnection &connection);
void clearLoadAgain(SqliteConnection &connection);

} // namespace StoreSecrets
