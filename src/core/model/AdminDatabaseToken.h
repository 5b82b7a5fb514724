#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A device's access token to a database.
struct AdminDatabaseToken : AdminRecord, RecordConversions<AdminDatabaseToken> {
    QString uuid;
    qint64 deviceId{};
    qint64 userId{};
    qint64 databaseId{};
    qint64 resellerId{};

    static constexpr const char *collection = "AdminDatabaseToken";
    static const FieldTable<AdminDatabaseToken> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 2> indexes{"externalIntId", "isToSynchronize"};
    // The UUID is the device's key to the database (a secret field): log lines show that it is
    // there, never what it is.
    static constexpr std::array<const char *, 1> textForm{"uuid"};
};
