/*
 * Names a run's type and status as text and turns stored integers back into them.
 */
#include "SynchronizationEnums.h"

QString toString(SynchronizationType type) {
    return type == SynchronizationType::export_ ? QStringLiteral("SynchronizationType.export")
                                                : QStringLiteral("SynchronizationType.import");
}

QString toString(SynchronizationStatus status) {
    // Indexed by the enum's number, so the order must follow its declaration.
    static const char *const names[] = {"starting", "running", "succeeded", "failed", "aborted"};
    return QStringLiteral("SynchronizationStatus.") + QLatin1String(names[int(status)]);
}

SynchronizationType synchronizationTypeFromInt(qint64 value) {
    return value == 1 ? SynchronizationType::export_ : SynchronizationType::import;
}

SynchronizationStatus synchronizationStatusFromInt(qint64 value) {
    // The range is tested before narrowing to 8 bits: 258 gives starting here, where a bare cast
    // would give 2, succeeded.
    return value >= 0 && value <= 4 ? SynchronizationStatus(value) : SynchronizationStatus::starting;
}
