/*
 * Supplies the field table through which device records are converted.
 */
#include "AdminDevice.h"

const FieldTable<AdminDevice> &AdminDevice::fields() {
    // prefixId keeps the same spelling in both names, unlike companyId ("company_Id") and
    // resellerId ("reseller_Id").
    static const FieldTable<AdminDevice> table = withCommonFields<AdminDevice>({
        {"identifier", "identifier", &AdminDevice::identifier},
        {"name", "name", &AdminDevice::name},
        {"prefixId", "prefixId", &AdminDevice::prefixId},
        {"companyId", "company_Id", &AdminDevice::companyId},
        {"resellerId", "reseller_Id", &AdminDevice::resellerId},
    });
    return table;
}
