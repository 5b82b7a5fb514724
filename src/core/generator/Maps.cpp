/*
 * Builds the dropdown choices anew on each call, because TS::l supplies the displayed texts; a
 * static list, as in Items, would keep the language of the first call. The keys are the same in
 * every language.
 */
#include "Maps.h"

#include "base/TS.h"

GenDropdownItems Maps::dbTypes() {
    return {{QString(), QString()},
            {QStringLiteral("local-only"), TS::l(QStringLiteral("Local only (no cloud DB)"))},
            {QStringLiteral("dravel"), TS::l(QStringLiteral("Dravel SQL DB (with Dravel)"))},
            {QStringLiteral("sql-server"), TS::l(QStringLiteral("SQL Server DB (without Dravel)"))},
            {QStringLiteral("peppol"), TS::l(QStringLiteral("Peppol only (with a Dravel DBF)"))}};
}

GenDropdownItems Maps::billFrequencies() {
    // The blank choice has the key "0" here, whereas the one in dbTypes has an empty key.
    return {{QStringLiteral("0"), QString()},
            {QStringLiteral("1"), TS::l(QStringLiteral("month"))},
            {QStringLiteral("2"), TS::l(QStringLiteral("quarter"))},
            {QStringLiteral("3"), TS::l(QStringLiteral("year"))},
            {QStringLiteral("4"), TS::l(QStringLiteral("three years"))}};
}

GenDropdownItems Maps::frequencies() {
    // The key is a number of seconds as text, so "120" is two minutes. "0" is the exception: it
    // means once at the start, so code that makes a timer interval of the key must treat it apart.
    return {{QStringLiteral("0"), TS::l(QStringLiteral("Never (one time at the start of the app)"))},
            {QStringLiteral("30"), TS::l(QStringLiteral("Every 30 seconds"))},
            {QStringLiteral("60"), TS::l(QStringLiteral("Every minute"))},
            {QStringLiteral("120"), TS::l(QStringLiteral("Every 2 minutes (recommended)"))},
            {QStringLiteral("300"), TS::l(QStringLiteral("Every 5 minutes"))},
            {QStringLiteral("900"), TS::l(QStringLiteral("Every 15 minutes"))},
            {QStringLiteral("1800"), TS::l(QStringLiteral("Every 30 minutes"))},
            {QStringLiteral("3600"), TS::l(QStringLiteral("Every hour"))}};
}
