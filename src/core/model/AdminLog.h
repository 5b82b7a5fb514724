#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A log entry, written locally by the log service.
struct AdminLog : AdminRecord, RecordConversions<AdminLog> {
    QString source;
    qint64 resellerId{};
    qint64 databaseTokenId{};
    qint64 databaseId{};
    qint32 level{};
    QString message;
    QString stackTrace;
    qint64 count{};

    static constexpr const char *collection = "AdminLog";
    static const FieldTable<AdminLog> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 3> indexes{"externalIntId", "databaseTokenId",
                                                         "isToSynchronize"};
    static constexpr std::array<const char *, 0> textForm{};
};
