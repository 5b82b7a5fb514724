/*
 * Supplies the field table through which device tokens are converted.
 */
#include "AdminDatabaseToken.h"

const FieldTable<AdminDatabaseToken> &AdminDatabaseToken::fields() {
    // uuid is marked Secret and is also the one textForm field, so dropping the flag would affect
    // log lines too.
    static const FieldTable<AdminDatabaseToken> table = withCommonFields<AdminDatabaseToken>({
        {"uuid", "uuid", &AdminDatabaseToken::uuid, Secret},
        {"deviceId", "device_Id", &AdminDatabaseToken::deviceId},
        {"userId", "user_Id", &AdminDatabaseToken::userId},
        {"databaseId", "database_Id", &AdminDatabaseToken::databaseId},
        {"resellerId", "reseller_Id", &AdminDatabaseToken::resellerId},
    });
    return table;
}
