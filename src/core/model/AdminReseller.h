/*
 * Declares the reseller record: its own fields on top of those of AdminRecord, the collection name
 * and the names used for indexes and log text. Conversions go through the table of fields(), so a
 * new member also needs an entry there.
 */
#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A reseller.
struct AdminReseller : AdminRecord, RecordConversions<AdminReseller> {
    QString name;
    QString email;
    QString language;
    std::optional<QString> comment;
    QString address;
    QString phone;
    QString vatCountry;
    QString vatNumber;
    QString contact;
    // Braces start the numbers at zero; without them a default-initialized record would hold
    // indeterminate values.
    float discount{};
    qint64 resellerId{};
    QString cloudStorageProvider;
    std::optional<QString> cloudStorageJson;
    QString emailProvider;
    std::optional<QString> emailJson;

    static constexpr const char *collection = "AdminReseller";
    static const FieldTable<AdminReseller> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 3> indexes{"externalIntId", "name", "isToSynchronize"};
    static constexpr std::array<const char *, 1> textForm{"name"};
};
