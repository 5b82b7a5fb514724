/*
 * Supplies the field table through which database records are converted, with the secret fields
 * marked in it.
 */
#include "AdminDatabase.h"

const FieldTable<AdminDatabase> &AdminDatabase::fields() {
    // Both connectionString and password carry Secret; a new field that holds a credential needs
    // the flag too. The three references have a second name with an underscore, such as
    // "server_Id" for serverId.
    static const FieldTable<AdminDatabase> table = withCommonFields<AdminDatabase>({
        {"name", "name", &AdminDatabase::name},
        {"type", "type", &AdminDatabase::type},
        {"connectionString", "connectionString", &AdminDatabase::connectionString, Secret},
        {"initialCatalog", "initialCatalog", &AdminDatabase::initialCatalog},
        {"password", "password", &AdminDatabase::password, Secret},
        {"modules", "modules", &AdminDatabase::modules},
        {"companyId", "company_Id", &AdminDatabase::companyId},
        {"serverId", "server_Id", &AdminDatabase::serverId},
        {"resellerId", "reseller_Id", &AdminDatabase::resellerId},
        {"vatCountry", "vatCountry", &AdminDatabase::vatCountry},
        {"vatNumber", "vatNumber", &AdminDatabase::vatNumber},
        {"peppolProperties", "peppolProperties", &AdminDatabase::peppolProperties},
    });
    return table;
}
