#pragma once

#include "generator/GenCard.h"
#include "store/Query.h"
#include "store/SqlRow.h"

// A list's cursor as the store compares it, and back.
namespace ListPaging {

inline StoreValue storeKey(const GenListCursor &cursor) {
    return std::visit([](const auto &key) -> StoreValue { return key; }, cursor.sortKey);
}

// A text or a whole number; anything else is not a sort value of a list.
inline GenListCursor cursor(const StoreValue &key, qint64 rowId) {
    GenListCursor made;
    made.rowId = rowId;
    if (const auto *text = std::get_if<QString>(&key))
        made.sortKey = *text;
    else if (const auto *number = std::get_if<qint64>(&key))
        made.sortKey = *number;
    return made;
}

// The cursor of a record in a list sorted by that field.
template <class R> GenListCursor cursorOf(const FieldDescriptor<R> &sorted, const R &record) {
    return cursor(RecordBinding::fieldValue(sorted, record), record.id);
}

// A page of a list in the order of its sort field (ASCII letters without regard to case, as names
// compare), then of the row id: at most `limit` rows after `after`, or from the first without.
template <class R>
Query<R> &orderedPage(Query<R> &query, const char *sortField, const std::optional<GenListCursor> &after,
                      qint64 limit) {
    if (after)
        query.after(sortField, QueryCore::Ascending, true, storeKey(*after), after->rowId);
    return query.orderBy(sortField, QueryCore::Ascending, true).orderBy("id").limit(limit);
}

} // namespace ListPaging
