#pragma once

#include "generator/FieldKey.h"
#include "generator/GenAnswer.h"
#include "generator/GenControl.h"
#include "store/LocalStoreService.h"
#include "store/Query.h"

#include <QCoro/QCoroTask>
#include <functional>

// One filter of a record list: a dropdown above the cards whose choice narrows what the list
// holds. Its first choice, "All", narrows nothing. The window, the count of matches and the command
// line read the same choice by the filter's key.
template <class R> struct ListFilter {
    ChoiceKey key;
    QString label;
    // The choices besides "All", in the order offered (read when the list opens).
    std::function<GenDropdownItems()> choices;
    std::function<void(Query<R> &, const QString &choice)> apply;
};

namespace ListFilters {
// The dropdown of a filter, "All" first; a change reads the cards again.
GenControlPtr control(ChoiceKey key, const QString &label, GenDropdownItems choices);
// The choice made in the list's controls, "" for all (or when the list has no such control).
QString chosen(const GenControls &firstControls, ChoiceKey key);
// The choices of a dropdown of fixed items without its empty one.
GenDropdownItems withoutEmpty(GenDropdownItems items);
} // namespace ListFilters

// The records of a small table (resellers, servers) as choices: SQL id to name, by name.
template <class O> GenDropdownItems recordChoices() {
    GenDropdownItems items;
    for (const O &record : LocalStoreService::get()
                               .collection<O>()
                               .query()
                               .equal("deleted", false)
                               .orderBy("name", QueryCore::Ascending, true)
                               .find())
        items.append({QString::number(record.externalIntId), record.name});
    return items;
}

// Applies every filter with a choice to the query.
template <class R>
void applyFilters(const QList<ListFilter<R>> &filters, const GenControls &firstControls, Query<R> &query) {
    for (const ListFilter<R> &filter : filters)
        if (const QString choice = ListFilters::chosen(firstControls, filter.key); !choice.isEmpty())
            filter.apply(query, choice);
}
