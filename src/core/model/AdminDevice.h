#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A device.
struct AdminDevice : AdminRecord, RecordConversions<AdminDevice> {
    QString identifier;
    QString name;
    QString prefixId;
    qint64 companyId{};
    qint64 resellerId{};

    static constexpr const char *collection = "AdminDevice";
    static const FieldTable<AdminDevice> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 4> indexes{"externalIntId", "companyId", "resellerId",
                                                         "isToSynchronize"};
    static constexpr std::array<const char *, 3> textForm{"identifier", "name", "prefixId"};
    // The fields a list search looks in, served by a substring index (store/SearchIndex.h), and
    // the list's filters, which that index carries too.
    static constexpr std::array<const char *, 1> searchFields{"name"};
    static constexpr std::array<const char *, 2> listFields{"deleted", "companyId"};
};
