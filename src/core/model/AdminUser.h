#pragma once

#include "AdminRecord.h"
#include "FieldDescriptor.h"
#include "RecordJson.h"

#include <array>

// A user account.
struct AdminUser : AdminRecord, RecordConversions<AdminUser> {
    QString login;
    QString password;
    QString email;
    QString language;
    qint64 companyId{};
    qint64 resellerId{};
    QString dravelUserid;
    QString mobile;
    QString firstName;
    QString lastName;
    qint64 role{};
    QString modules;
    std::optional<QString> comment;
    DateTime start;
    DateTime stop;

    static constexpr const char *collection = "AdminUser";
    static const FieldTable<AdminUser> &fields();
    // fields with a store index; fields of the log lines' short text
    static constexpr std::array<const char *, 4> indexes{"externalIntId", "companyId", "login",
                                                         "isToSynchronize"};
    static constexpr std::array<const char *, 1> textForm{"login"};
    // The fields a list search looks in, served by a substring index (store/SearchIndex.h).
    static constexpr std::array<const char *, 4> searchFields{"login", "firstName", "email", "lastName"};
    static constexpr std::array<const char *, 2> listFields{"deleted", "companyId"};
};
