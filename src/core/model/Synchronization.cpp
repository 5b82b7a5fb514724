/*
 * Builds the field table of a journal entry once, on the first call, and hands out the same
 * instance afterwards.
 */
#include "Synchronization.h"

const FieldTable<Synchronization> &Synchronization::fields() {
    // id and transientFailure have no row, so code driven by this table does not see them; a new
    // member that must be stored needs its own row.
    static const FieldTable<Synchronization> table{
        {"type", nullptr, &Synchronization::type, LocalOnly},
        {"start", nullptr, &Synchronization::start, LocalOnly},
        {"end", nullptr, &Synchronization::end, LocalOnly},
        {"status", nullptr, &Synchronization::status, LocalOnly},
        {"countToSync", nullptr, &Synchronization::countToSync, LocalOnly},
        {"countSynced", nullptr, &Synchronization::countSynced, LocalOnly},
        {"lastUpdate", nullptr, &Synchronization::lastUpdate, LocalOnly},
        {"errorMessage", nullptr, &Synchronization::errorMessage, LocalOnly},
        {"synchronizingTable", nullptr, &Synchronization::synchronizingTable, LocalOnly},
        {"tables", nullptr, &Synchronization::tables, LocalOnly},
    };
    return table;
}
