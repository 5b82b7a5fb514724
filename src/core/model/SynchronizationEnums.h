#pragma once

#include <QString>
#include <cstdint>

enum class SynchronizationType : std::int8_t { import = 0, export_ = 1 };
enum class SynchronizationStatus : std::int8_t {
    starting = 0,
    running = 1,
    succeeded = 2,
    failed = 3,
    aborted = 4
};

// "SynchronizationType.import", "SynchronizationStatus.failed", …
QString toString(SynchronizationType type);
QString toString(SynchronizationStatus status);
// Stored bytes outside the known values read back as the first value.
SynchronizationType synchronizationTypeFromInt(qint64 value);
SynchronizationStatus synchronizationStatusFromInt(qint64 value);
