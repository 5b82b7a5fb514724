/*
 * Supplies the field table through which reseller records are converted, including the flags for
 * the texts that hold credentials.
 */
#include "AdminReseller.h"

const FieldTable<AdminReseller> &AdminReseller::fields() {
    // cloudStorageJson and emailJson carry the Credentials flag, while their provider names are
    // plain fields. A reseller has a resellerId of its own, paired with "reseller_Id", besides the
    // id and externalIntId it inherits.
    static const FieldTable<AdminReseller> table = withCommonFields<AdminReseller>({
        {"name", "name", &AdminReseller::name},
        {"email", "email", &AdminReseller::email},
        {"language", "language", &AdminReseller::language},
        {"comment", "comment", &AdminReseller::comment},
        {"address", "address", &AdminReseller::address},
        {"phone", "phone", &AdminReseller::phone},
        {"vatCountry", "vatCountry", &AdminReseller::vatCountry},
        {"vatNumber", "vatNumber", &AdminReseller::vatNumber},
        {"contact", "contact", &AdminReseller::contact},
        {"discount", "discount", &AdminReseller::discount},
        {"resellerId", "reseller_Id", &AdminReseller::resellerId},
        {"cloudStorageProvider", "cloudStorageProvider", &AdminReseller::cloudStorageProvider},
        {"cloudStorageJson", "cloudStorageJson", &AdminReseller::cloudStorageJson, Credentials},
        {"emailProvider", "emailProvider", &AdminReseller::emailProvider},
        {"emailJson", "emailJson", &AdminReseller::emailJson, Credentials},
    });
    return table;
}
