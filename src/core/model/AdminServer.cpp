/*
 * Supplies the field table through which server records are converted.
 */
#include "AdminServer.h"

const FieldTable<AdminServer> &AdminServer::fields() {
    // connectionString and password are both marked Secret; textForm names neither, so the short
    // log text is built from name alone.
    static const FieldTable<AdminServer> table = withCommonFields<AdminServer>({
        {"name", "name", &AdminServer::name},
        {"connectionString", "connectionString", &AdminServer::connectionString, Secret},
        {"password", "password", &AdminServer::password, Secret},
        {"companyId", "company_Id", &AdminServer::companyId},
        {"resellerId", "reseller_Id", &AdminServer::resellerId},
    });
    return table;
}
