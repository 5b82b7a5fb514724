#pragma once

#include "RecordBinding.h"

#include <QStringList>
#include <optional>

// An edit made here and a change the cloud got meanwhile, merged field by field against the
// version the edit started from (the base): a field changed on one side only takes that side's
// value; a field changed on both sides to different values is a conflict, which keeps the edit's
// value until a person chooses. A record deleted on one side and edited on the other is a
// conflict on "deleted". Without a base every field that differs is a conflict.
namespace RecordMerge {

// The fields a person edits: stored and sent to the cloud, not the keys and the stamps.
template <class R> bool isContent(const FieldDescriptor<R> &field) {
    if (!field.stored() || !field.inJson())
        return false;
    for (const char *stamp : {"externalIntId", "created", "modified", "createdBy", "modifiedBy"})
        if (qstrcmp(field.name, stamp) == 0)
            return false;
    return true;
}

template <class R> void copyField(const FieldDescriptor<R> &field, const R &from, R &to) {
    std::visit([&](auto member) { to.*member = from.*member; }, field.member);
}

// Whether two versions of a record differ in what a person edits (`deleted` left aside on request).
template <class R> bool contentDiffers(const R &a, const R &b, bool withDeleted = true) {
    for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>())
        if (isContent(*field) && (withDeleted || qstrcmp(field->name, "deleted") != 0) &&
            RecordBinding::fieldValue(*field, a) != RecordBinding::fieldValue(*field, b))
            return true;
    return false;
}

template <class R> struct Result {
    R merged;              // the edit with what changed in the cloud only
    QStringList conflicts; // names of the fields that wait for a choice
};

template <class R> Result<R> merge(const std::optional<R> &base, const R &local, const R &cloud) {
    Result<R> result{local, {}};
    for (const FieldDescriptor<R> *field : RecordBinding::storedFields<R>()) {
        if (!isContent(*field))
            continue;
        const StoreValue here = RecordBinding::fieldValue(*field, local);
        const StoreValue there = RecordBinding::fieldValue(*field, cloud);
        if (here == there)
            continue;
        if (!base) {
            result.conflicts << QLatin1String(field->name);
            continue;
        }
        const StoreValue before = RecordBinding::fieldValue(*field, *base);
        if (here == before)
            copyField(*field, cloud, result.merged);
        else if (there != before)
            result.conflicts << QLatin1String(field->name);
    }
    if (base) {
        const bool deletedHere = local.deleted && !base->deleted;
        const bool deletedThere = cloud.deleted && !base->deleted;
        const bool editedOtherSide = deletedHere    ? contentDiffers(*base, cloud, false)
                                     : deletedThere ? contentDiffers(*base, local, false)
                                                    : false;
        if (deletedHere != deletedThere && editedOtherSide &&
            !result.conflicts.contains(QLatin1String("deleted"))) {
            result.conflicts << QStringLiteral("deleted");
            result.merged.deleted = local.deleted;
        }
    }
    return result;
}

} // namespace RecordMerge
