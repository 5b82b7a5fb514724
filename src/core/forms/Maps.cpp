/*
 * Builds the fixed choices for dropdowns, each list once on its first call, and hands out that
 * same constant list by reference afterwards. The texts are used as written, without a TS::l
 * lookup.
 */
#include "Maps.h"

const GenDropdownItems &Maps::dbTypes() {
    static const GenDropdownItems items{
        {QString(), QString()},
        {QStringLiteral("local-only"), QStringLiteral("Local only (no cloud DB)")},
        {QStringLiteral("dravel"), QStringLiteral("Dravel SQL DB (with Dravel)")},
        {QStringLiteral("sql-server"), QStringLiteral("SQL Server DB (without Dravel)")},
        {QStringLiteral("peppol"), QStringLiteral("Peppol only (with a Dravel DBF)")}};
    return items;
}

const GenDropdownItems &Maps::billFrequencies() {
    // The keys are codes, not lengths of time: "2" stands for a quarter and "3" for a year, so a
    // key cannot be multiplied to get months.
    static const GenDropdownItems items{{QStringLiteral("0"), QString()},
                                        {QStringLiteral("1"), QStringLiteral("month")},
                                        {QStringLiteral("2"), QStringLiteral("quarter")},
                                        {QStringLiteral("3"), QStringLiteral("year")},
                                        {QStringLiteral("4"), QStringLiteral("three years")}};
    return items;
}

const GenDropdownItems &Maps::frequencies() {
    // Apart from "0", a key is a number of seconds written as text: "900" is 15 x 60, fifteen
    // minutes. "0" means a single run at the start, not an interval of zero length.
    static const GenDropdownItems items{
        {QStringLiteral("0"), QStringLiteral("Never (one time at the start of the app)")},
        {QStringLiteral("30"), QStringLiteral("Every 30 seconds")},
        {QStringLiteral("60"), QStringLiteral("Every minute")},
        {QStringLiteral("120"), QStringLiteral("Every 2 minutes (recommended)")},
        {QStringLiteral("300"), QStringLiteral("Every 5 minutes")},
        {QStringLiteral("900"), QStringLiteral("Every 15 minutes")},
        {QStringLiteral("1800"), QStringLiteral("Every 30 minutes")},
        {QStringLiteral("3600"), QStringLiteral("Every hour")}};
    return items;
}
