#pragma once

#include "FieldDescriptor.h"

#include <array>

// One run of the import or the export: an entry of the synchronization journal.
struct Synchronization {
    qint64 id = kNewKey;
    SynchronizationType type = SynchronizationType::import;
    DateTime start = DateTime::currentDateTime(); // reset when the run really starts
    DateTime end;
    SynchronizationStatus status = SynchronizationStatus::starting;
    qint64 countToSync = 0;
    qint64 countSynced = 0;
    DateTime lastUpdate = DateTime::currentDateTime();
    QString errorMessage;
    QString synchronizingTable; // cloud table being processed, "" between tables
    QList<SyncTable> tables;    // in the order they were added
    // Not stored: the run failed in a way a later try may pass (the cloud out of reach, an answer
    // of 5xx, 408 or 429), not because the cloud refused what was sent.
    bool transientFailure = false;

    static constexpr const char *collection = "Synchronization";
    static const FieldTable<Synchronization> &fields();
    static constexpr std::array<const char *, 1> indexes{"start"};
};
