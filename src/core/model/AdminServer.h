#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A cloud SQL server.
struct AdminServer : AdminRecord, RecordConversions<AdminServer> {
    QString name;
    QString connectionString;
    QString password;
    qint64 companyId{};
    qint64 resellerId{};

    static constexpr const char *collection = "AdminServer";
    static const FieldTable<AdminServer> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 5> indexes{"externalIntId", "name", "companyId", "resellerId",
                                                         "isToSynchronize"};
    static constexpr std::array<const char *, 1> textForm{"name"};
};
