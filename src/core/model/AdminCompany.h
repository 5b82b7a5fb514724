#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A customer company.
struct AdminCompany : AdminRecord, RecordConversions<AdminCompany> {
    QString code;
    QString name;
    qint64 resellerId{};
    QString address;
    QString phone;
    QString vatCountry;
    QString vatNumber;
    QString contact;
    QString email;
    QString language;
    QString serialNumber;
    std::optional<QString> comment;
    QString cloudStorageProvider;
    std::optional<QString> cloudStorageJson;
    QString emailProvider;
    std::optional<QString> emailJson;
    DateTime peppolStart;
    qint64 peppolStartUserId{};
    QString peppolIBANs;
    QString peppolVatId;
    QString peppolNameId;
    QString peppolIBANIds;
    std::optional<QString> peppolHistory;
    QString peppolReasonBlocked;
    QString billItemId;
    qint32 billDeviceCount{};
    float billUnitPrice{};
    qint8 billFrequency{};
    bool billFree{};
    float billDiscount{};
    std::optional<QString> billComment;
    DateTime billStart;
    DateTime billStop;

    static constexpr const char *collection = "AdminCompany";
    static const FieldTable<AdminCompany> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 4> indexes{"externalIntId", "name", "resellerId",
                                                         "isToSynchronize"};
    static constexpr std::array<const char *, 2> textForm{"code", "name"};
    // The fields a list search looks in, served by a substring index (store/SearchIndex.h). The
    // list is in the order of the first one; its index also carries listFields, the list's filters.
    static constexpr std::array<const char *, 3> searchFields{"name", "code", "contact"};
    static constexpr std::array<const char *, 2> listFields{"deleted", "resellerId"};
};
