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
void writeKeyCheck(SqliteConnection &connection);

// Seals every value of the secret fields and of SyncState, all clear in a store of an older
// version; answers how many were sealed.
qint64 sealClearValues(SqliteConnection &connection);

// After the key is lost: the records of collections with secrets go, but for edits waiting for
// export, whose secrets become missing; the merge bases go too (they hold secrets). Answers the
// collections to load again, also kept in the store until clearLoadAgain.
QStringList dropUnreadable(SqliteConnection &connection);

QStringList loadAgain(SqliteConnection &connection);
void clearLoadAgain(SqliteConnection &connection);

} // namespace StoreSecrets
