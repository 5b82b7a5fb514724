#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A user's access right to one database.
struct AdminUserDatabase : AdminRecord, RecordConversions<AdminUserDatabase> {
    qint64 userId{};
    qint64 databaseId{};
    qint64 resellerId{};
    qint64 role{};
    std::optional<QString> documentFilter;
    std::optional<QString> thirdPartyFilter;
    std::optional<QString> itemFilter;
    bool hidePurchasePrice{};

    static constexpr const char *collection = "AdminUserDatabase";
    static const FieldTable<AdminUserDatabase> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 3> indexes{"externalIntId", "userId", "isToSynchronize"};
    static constexpr std::array<const char *, 2> textForm{"userId", "databaseId"};
};
