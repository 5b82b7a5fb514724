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
// table and suffix of the import settings), the names in log lines and the operations offered.

struct AdminCompanyTraits {
    using Record = AdminCompany;
    static constexpr const char *table = "admincompany";
    static constexpr const char *importName = "adminCompany";
    static constexpr const char *plural = "adminCompanys";
    static constexpr bool hasInsertOne = true;
    static constexpr bool hasPostList = true;
};
using AdminCompanyDAO = AdminDAO<AdminCompanyTraits>;

struct AdminResellerTraits {
    using Record = AdminReseller;
    static constexpr const char *table = "adminreseller";
    static constexpr const char *importName = "adminReseller";
    static constexpr const char *plural = "adminResellers";
    static constexpr bool hasInsertOne = true;
    static constexpr bool hasPostList = true;
};
using AdminResellerDAO = AdminDAO<AdminResellerTraits>;

struct AdminUserTraits {
    using Record = AdminUser;
    static constexpr const char *table = "adminuser";
    static constexpr const char *importName = "adminUser";
    static constexpr const char *plural = "adminUsers";
    static constexpr bool hasInsertOne = true;
    static constexpr bool hasPostList = true;
};
using AdminUserDAO = AdminDAO<AdminUserTraits>;

struct AdminUserDatabaseTraits {
    using Record = AdminUserDatabase;
    static constexpr const char *table = "adminuser_database";
    static constexpr const char *importName = "adminUserDatabase";
    static constexpr const char *plural = "adminUserDatabases";
    static constexpr bool hasInsertOne = true;
    static constexpr bool hasPostList = true;
};
using AdminUserDatabaseDAO = AdminDAO<AdminUserDatabaseTraits>;

struct AdminServerTraits {
    using Record = AdminServer;
    static constexpr const char *table = "adminserver";
    static constexpr const char *importName = "adminServer";
    static constexpr const char *plural = "adminServers";
    static constexpr bool hasInsertOne = true;
    static constexpr bool hasPostList = true;
};
using AdminServerDAO = AdminDAO<AdminServerTraits>;

struct AdminDatabaseTraits {
    using Record = AdminDatabase;
    static constexpr const char *table = "admindatabase";
    static constexpr const char *importName = "adminDatabase";
    static constexpr const char *plural = "adminDatabases";
    static constexpr bool hasInsertOne = true;
    static constexpr bool hasPostList = true;
};
using AdminDatabaseDAO = AdminDAO<AdminDatabaseTraits>;

struct AdminDeviceTraits {
    using Record = AdminDevice;
    static constexpr const char *table = "admindevice";
    static constexpr const char *importName = "adminDevice";
    static constexpr const char *plural = "adminDevices";
    static constexpr bool hasInsertOne = false;
    static constexpr bool hasPostList = true;
};
using AdminDeviceDAO = AdminDAO<AdminDeviceTraits>;

struct AdminDatabaseTokenTraits {
    using Record = AdminDatabaseToken;
    static constexpr const char *table = "admindatabasetoken";
    static constexpr const char *importName = "adminDatabaseToken";
    static constexpr const char *plural = "adminDatabaseTokens";
    static constexpr bool hasInsertOne = false;
    static constexpr bool hasPostList = false;
};
using AdminDatabaseTokenDAO = AdminDAO<AdminDatabaseTokenTraits>;

struct AdminStatisticsTraits {
    using Record = AdminStatistics;
    static constexpr const char *table = "adminstatistics";
    static constexpr const char *importName = "adminStatistics";
    static constexpr const char *plural = "adminStatistics";
    static constexpr bool hasInsertOne = false;
    static constexpr bool hasPostList = false;
};
using AdminStatisticsDAO = AdminDAO<AdminStatisticsTraits>;
