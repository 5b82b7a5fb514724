#pragma once

#include "generator/GenCard.h"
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

} // namespace ListPaging
