#pragma once

#include "local/LogService.h"
#include "store/RecordMerge.h"
#include "store/Store.h"
#include "store/SyncState.h"

#include <optional>

// An edit waiting for export against the cloud's copy of its record, and a person's choice where
// the two disagree. Each reads the record again inside the write transaction that writes it: a
// save made meanwhile (while the cloud's copy was on its way, while the form showed the choice)
// is part of what is merged or chosen, never written over.
namespace EditMerge {

// What a merge left: the record as stored after it (none when it is gone), and the fields in
// conflict (the record is then left out of exports until a person chooses).
template <class R> struct Outcome {
    std::optional<R> stored;
    QStringList conflicts;
};

// The edit of the record `id` meets the cloud's copy: merged field by field (RecordMerge), stored
// still marked for export, and what waits for a choice kept beside it (SyncState), named in the
// journal table (when given) and the log. Secrets the edit lost with the store's key are the
// cloud's. A record no longer marked for export is left as it is.
template <class R> Outcome<R> withCloudCopy(Store &store, qint64 id, const R &cloud, SyncTable *table) {
    SqliteConnection &connection = store.connection();
    Collection<R> collection = store.collection<R>();
    WriteTransaction transaction(store);
    Outcome<R> outcome{collection.get(id), {}};
    if (!outcome.stored || !outcome.stored->isToSynchronize)
        return outcome; // exported or given up meanwhile: nothing of it waits
    R edited = *outcome.stored;
    // A secret lost with the store's key comes back from the cloud's copy, never sent empty.
    const bool tookSecrets = RecordBinding::takeMissingSecrets(edited, cloud);
    const std::optional<R> base = SyncState::base<R>(connection, edited.id);
    const std::optional<SyncState::Conflict<R>> pending = SyncState::conflict<R>(connection, edited.id);
    // An edit whose starting version is unknown (made before this store kept one) stays as it
    // is, as it always did; one whose base the cloud still holds has nothing to merge.
    if (!pending && (!base || !RecordMerge::contentDiffers(*base, cloud))) {
        if (tookSecrets) {
            collection.put(edited);
            outcome.stored = edited;
        }
        transaction.commit();
        return outcome;
    }
    RecordMerge::Result<R> result = RecordMerge::merge(base, edited, cloud);
    // A choice still open stays open, unless the cloud now holds the edit's value.
    if (pending) {
        for (const QString &name : pending->fields) {
            const FieldDescriptor<R> *field = findField<R>(name.toLatin1().constData());
            if (field && !result.conflicts.contains(name) &&
                RecordBinding::fieldValue(*field, edited) != RecordBinding::fieldValue(*field, cloud)) {
                RecordMerge::copyField(*field, edited, result.merged);
                result.conflicts << name;
            }
        }
    }
    R merged = result.merged;
    merged.id = edited.id;
    merged.isToSynchronize = true;
    collection.put(merged);
    SyncState::Row state{cloud.toJson().toJson(), {}, result.conflicts};
    if (!result.conflicts.isEmpty())
        state.cloud = state.base;
    SyncState::write(connection, R::collection, edited.id, state);
    transaction.commit();
    outcome.stored = merged;
    outcome.conflicts = result.conflicts;
    if (!result.conflicts.isEmpty()) {
        const QString line = QLatin1String(R::collection) + QStringLiteral(" sqlId ") +
                             QString::number(edited.externalIntId) + QStringLiteral(": ") +
                             result.conflicts.join(QStringLiteral(", "));
        if (table && !table->conflicts.contains(line))
            table->conflicts << line;
        LogService::warning(line +
                            QStringLiteral(" changed here and in the cloud: the choice is the user's"));
    }
    return outcome;
}

// What a choice did: nothing when the field waited for none; else whether any field of the
// record still waits (when none does, the record is ready for export).
enum class Choice { noConflict, othersWait, nothingWaits };

// A person's choice for one field in conflict of the record with that SQL id: the cloud's value
// (`takeCloud`) or the edit's. `stamp` marks the record as a save does (user, time, waiting for
// export).
template <class R>
Choice choose(Store &store, qint64 sqlId, const QString &fieldName, bool takeCloud,
              const std::function<void(R &)> &stamp) {
    WriteTransaction transaction(store);
    const std::optional<R> found = store.collection<R>().query().equal("externalIntId", sqlId).findFirst();
    const auto conflict = found ? SyncState::conflict<R>(store.connection(), found->id) : std::nullopt;
    if (!conflict || !conflict->fields.contains(fieldName))
        return Choice::noConflict;
    R record = *found;
    if (takeCloud)
        if (const FieldDescriptor<R> *field = findField<R>(fieldName.toLatin1().constData()))
            RecordMerge::copyField(*field, conflict->cloud, record);
    stamp(record);
    record.isToSynchronize = true;
    SyncState::Row state = *SyncState::read(store.connection(), R::collection, record.id);
    state.conflictFields.removeAll(fieldName);
    if (state.conflictFields.isEmpty())
        state.cloud.clear();
    store.collection<R>().put(record);
    SyncState::write(store.connection(), R::collection, record.id, state);
    transaction.commit();
    return state.conflictFields.isEmpty() ? Choice::nothingWaits : Choice::othersWait;
}

} // namespace EditMerge
