/*
 * Supplies the field table through which monthly usage statistics are converted. Twelve entries
 * are lists of numbers, three for each of gets, posts, puts and deletes; six more are single
 * totals.
 */
#include "AdminStatistics.h"

const FieldTable<AdminStatistics> &AdminStatistics::fields() {
    // tokenId is paired with "databaseToken_Id", so the two names differ by more than the
    // underscore; textForm uses the first. The totals are fields in their own right, with one
    // group for gets and one for writes: nothing here computes them from the lists, so changing a
    // list leaves its total as it was.
    static const FieldTable<AdminStatistics> table = withCommonFields<AdminStatistics>({
        {"tokenId", "databaseToken_Id", &AdminStatistics::tokenId},
        {"month", "month", &AdminStatistics::month},
        {"resellerId", "reseller_Id", &AdminStatistics::resellerId},
        {"gets", "gets", &AdminStatistics::gets},
        {"getFaileds", "getFaileds", &AdminStatistics::getFaileds},
        {"getObjects", "getObjects", &AdminStatistics::getObjects},
        {"posts", "posts", &AdminStatistics::posts},
        {"postFaileds", "postFaileds", &AdminStatistics::postFaileds},
        {"postObjects", "postObjects", &AdminStatistics::postObjects},
        {"puts", "puts", &AdminStatistics::puts},
        {"putFaileds", "putFaileds", &AdminStatistics::putFaileds},
        {"putObjects", "putObjects", &AdminStatistics::putObjects},
        {"deletes", "deletes", &AdminStatistics::deletes},
        {"deleteFaileds", "deleteFaileds", &AdminStatistics::deleteFaileds},
        {"deleteObjects", "deleteObjects", &AdminStatistics::deleteObjects},
        {"getTotal", "getTotal", &AdminStatistics::getTotal},
        {"getFailedTotal", "getFailedTotal", &AdminStatistics::getFailedTotal},
        {"getObjectTotal", "getObjectTotal", &AdminStatistics::getObjectTotal},
        {"writeTotal", "writeTotal", &AdminStatistics::writeTotal},
        {"writeFailedTotal", "writeFailedTotal", &AdminStatistics::writeFailedTotal},
        {"writeObjectTotal", "writeObjectTotal", &AdminStatistics::writeObjectTotal},
    });
    return table;
}
