/*
 * Declares the database record: its own fields, the collection name and the field names used for
 * store indexes and log text. The common fields come from AdminRecord and the conversions from
 * RecordConversions, driven by the table that fields() returns.
 */
#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A customer database.
struct AdminDatabase : AdminRecord, RecordConversions<AdminDatabase> {
    QString name;
    QString type;
    QString connectionString;
    QString initialCatalog;
    QString password;
    QString modules;
    qint64 companyId{};
    qint64 serverId{};
    qint64 resellerId{};
    QString vatCountry;
    QString vatNumber;
    // Optional, so that an absent text stays distinct from an empty one.
    std::optional<QString> peppolProperties;

    static constexpr const char *collection = "AdminDatabase";
    static const FieldTable<AdminDatabase> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 5> indexes{"externalIntId", "companyId", "serverId",
                                                         "resellerId", "isToSynchronize"};
    static constexpr std::array<const char *, 1> textForm{"name"};
};
