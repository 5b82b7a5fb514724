/*
 * Builds, once, the field table of a user's right to one database, which the JSON, store and text
 * conversions walk. The record's own three ids have JSON keys that differ from their column names,
 * hence two names per row.
 */
#include "AdminUserDatabase.h"

const FieldTable<AdminUserDatabase> &AdminUserDatabase::fields() {
    static const FieldTable<AdminUserDatabase> table = withCommonFields<AdminUserDatabase>({
        {"userId", "user_Id", &AdminUserDatabase::userId},
        {"databaseId", "database_Id", &AdminUserDatabase::databaseId},
        {"resellerId", "reseller_Id", &AdminUserDatabase::resellerId},
        {"role", "role", &AdminUserDatabase::role},
        {"documentFilter", "documentFilter", &AdminUserDatabase::documentFilter},
        {"thirdPartyFilter", "thirdPartyFilter", &AdminUserDatabase::thirdPartyFilter},
        {"itemFilter", "itemFilter", &AdminUserDatabase::itemFilter},
        {"hidePurchasePrice", "hidePurchasePrice", &AdminUserDatabase::hidePurchasePrice},
    });
    return table;
}
