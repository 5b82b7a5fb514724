#pragma once

#include "AdminDAO.h"
#include "model/AdminCompany.h"
#include "model/AdminDatabase.h"
#include "model/AdminDatabaseToken.h"
#include "model/AdminDevice.h"
#include "model/AdminReseller.h"
#include "model/AdminServer.h"
#include "model/AdminStatistics.h"
#include "model/AdminUser.h"
#include "model/AdminUserDatabase.h"

// What differs between the nine cloud tables: the record, the table name (endpoint path, journal
// table and suffix of the import settings) and the operations offered. The names in log lines
// follow from the record (AdminDAO::importName, plural).
template <class R, bool InsertOne, bool PostList> struct TableTraits {
    using Record = R;
    static constexpr bool hasInsertOne = InsertOne;
    static constexpr bool hasPostList = PostList;
};

struct AdminCompanyTraits : TableTraits<AdminCompany, true, true> {
    static constexpr const char *table = "admincompany";
};
using AdminCompanyDAO = AdminDAO<AdminCompanyTraits>;

struct AdminResellerTraits : TableTraits<AdminReseller, true, true> {
    static constexpr const char *table = "adminreseller";
};
using AdminResellerDAO = AdminDAO<AdminResellerTraits>;

struct AdminUserTraits : TableTraits<AdminUser, true, true> {
    static constexpr const char *table = "adminuser";
};
using AdminUserDAO = AdminDAO<AdminUserTraits>;

struct AdminUserDatabaseTraits : TableTraits<AdminUserDatabase, true, true> {
    static constexpr const char *table = "adminuser_database";
};
using AdminUserDatabaseDAO = AdminDAO<AdminUserDatabaseTraits>;

struct AdminServerTraits : TableTraits<AdminServer, true, true> {
    static constexpr const char *table = "adminserver";
};
using AdminServerDAO = AdminDAO<AdminServerTraits>;

struct AdminDatabaseTraits : TableTraits<AdminDatabase, true, true> {
    static constexpr const char *table = "admindatabase";
};
using AdminDatabaseDAO = AdminDAO<AdminDatabaseTraits>;

struct AdminDeviceTraits : TableTraits<AdminDevice, false, true> {
    static constexpr const char *table = "admindevice";
};
using AdminDeviceDAO = AdminDAO<AdminDeviceTraits>;

struct AdminDatabaseTokenTraits : TableTraits<AdminDatabaseToken, false, false> {
    static constexpr const char *table = "admindatabasetoken";
};
using AdminDatabaseTokenDAO = AdminDAO<AdminDatabaseTokenTraits>;

struct AdminStatisticsTraits : TableTraits<AdminStatistics, false, false> {
    static constexpr const char *table = "adminstatistics";
};
using AdminStatisticsDAO = AdminDAO<AdminStatisticsTraits>;
