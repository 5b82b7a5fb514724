/*
 * Defines the field table that drives the conversions of a company record. Each entry ties two
 * names to the member that holds the value, and a member without an entry takes no part in the
 * conversions. The lists in the header (indexes, textForm, searchFields, listFields) use the first
 * name, so a rename here needs the same rename there.
 */
#include "AdminCompany.h"

const FieldTable<AdminCompany> &AdminCompany::fields() {
    // Built on the first call, which C++ makes thread-safe, then shared by later calls. The two
    // names can differ: resellerId is paired with "reseller_Id" and peppolStartUserId with
    // "peppolStartUser_Id", while billItemId has one spelling for both. The compiler checks the
    // member pointers, not whether a string fits its member. Only peppolHistory has a flag here,
    // NotStored.
    static const FieldTable<AdminCompany> table = withCommonFields<AdminCompany>({
        {"code", "code", &AdminCompany::code},
        {"name", "name", &AdminCompany::name},
        {"resellerId", "reseller_Id", &AdminCompany::resellerId},
        {"address", "address", &AdminCompany::address},
        {"phone", "phone", &AdminCompany::phone},
        {"vatCountry", "vatCountry", &AdminCompany::vatCountry},
        {"vatNumber", "vatNumber", &AdminCompany::vatNumber},
        {"contact", "contact", &AdminCompany::contact},
        {"email", "email", &AdminCompany::email},
        {"language", "language", &AdminCompany::language},
        {"serialNumber", "serialNumber", &AdminCompany::serialNumber},
        {"comment", "comment", &AdminCompany::comment},
        {"cloudStorageProvider", "cloudStorageProvider", &AdminCompany::cloudStorageProvider},
        {"cloudStorageJson", "cloudStorageJson", &AdminCompany::cloudStorageJson},
        {"emailProvider", "emailProvider", &AdminCompany::emailProvider},
        {"emailJson", "emailJson", &AdminCompany::emailJson},
        {"peppolStart", "peppolStart", &AdminCompany::peppolStart},
        {"peppolStartUserId", "peppolStartUser_Id", &AdminCompany::peppolStartUserId},
        {"peppolIBANs", "peppolIBANs", &AdminCompany::peppolIBANs},
        {"peppolVatId", "peppolVatId", &AdminCompany::peppolVatId},
        {"peppolNameId", "peppolNameId", &AdminCompany::peppolNameId},
        {"peppolIBANIds", "peppolIBANIds", &AdminCompany::peppolIBANIds},
        {"peppolHistory", "peppolHistory", &AdminCompany::peppolHistory, NotStored},
        {"peppolReasonBlocked", "peppolReasonBlocked", &AdminCompany::peppolReasonBlocked},
        {"billItemId", "billItemId", &AdminCompany::billItemId},
        {"billDeviceCount", "billDeviceCount", &AdminCompany::billDeviceCount},
        {"billUnitPrice", "billUnitPrice", &AdminCompany::billUnitPrice},
        {"billFrequency", "billFrequency", &AdminCompany::billFrequency},
        {"billFree", "billFree", &AdminCompany::billFree},
        {"billDiscount", "billDiscount", &AdminCompany::billDiscount},
        {"billComment", "billComment", &AdminCompany::billComment},
        {"billStart", "billStart", &AdminCompany::billStart},
        {"billStop", "billStop", &AdminCompany::billStop},
    });
    // The reference stays valid until the program's static objects are destroyed, so callers need
    // no copy.
    return table;
}

