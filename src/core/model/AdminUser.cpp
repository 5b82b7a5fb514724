/*
 * Supplies the field table through which user records are converted.
 */
#include "AdminUser.h"

const FieldTable<AdminUser> &AdminUser::fields() {
    // Only password carries Secret; login, email and mobile are plain fields. The spelling
    // "dravelUserid", with a small "id", is the same in both names and in the member, and has to
    // stay alike wherever the field is looked up by name.
    static const FieldTable<AdminUser> table = withCommonFields<AdminUser>({
        {"login", "login", &AdminUser::login},
        {"password", "password", &AdminUser::password, Secret},
        {"email", "email", &AdminUser::email},
        {"language", "language", &AdminUser::language},
        {"companyId", "company_Id", &AdminUser::companyId},
        {"resellerId", "reseller_Id", &AdminUser::resellerId},
        {"dravelUserid", "dravelUserid", &AdminUser::dravelUserid},
        {"mobile", "mobile", &AdminUser::mobile},
        {"firstName", "firstName", &AdminUser::firstName},
        {"lastName", "lastName", &AdminUser::lastName},
        {"role", "role", &AdminUser::role},
        {"modules", "modules", &AdminUser::modules},
        {"comment", "comment", &AdminUser::comment},
        {"start", "start", &AdminUser::start},
        {"stop", "stop", &AdminUser::stop},
    });
    return table;
}
