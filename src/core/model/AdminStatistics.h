#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// Usage statistics of one database token for one month; imported only.
struct AdminStatistics : AdminRecord, RecordConversions<AdminStatistics> {
    qint64 tokenId{};
    qint32 month{};
    qint64 resellerId{};
    QList<qint64> gets;
    QList<qint64> getFaileds;
    QList<qint64> getObjects;
    QList<qint64> posts;
    QList<qint64> postFaileds;
    QList<qint64> postObjects;
    QList<qint64> puts;
    QList<qint64> putFaileds;
    QList<qint64> putObjects;
    QList<qint64> deletes;
    QList<qint64> deleteFaileds;
    QList<qint64> deleteObjects;
    qint64 getTotal{};
    qint64 getFailedTotal{};
    qint64 getObjectTotal{};
    qint64 writeTotal{};
    qint64 writeFailedTotal{};
    qint64 writeObjectTotal{};

    static constexpr const char *collection = "AdminStatistics";
    static const FieldTable<AdminStatistics> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 1> indexes{"externalIntId"};
    static constexpr std::array<const char *, 2> textForm{"tokenId", "month"};
};
