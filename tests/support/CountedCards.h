#pragma once

#include "generator/GenCard.h"

// The cards of a fake list stand in the order of their index, which is their cursor: the next page
// starts after the index of the last card shown.
namespace CountedCards {

inline int firstIndex(const std::optional<GenListCursor> &after) {
    return after ? int(after->rowId) + 1 : 0;
}

inline GenCard at(GenCard card, int index) {
    card.cursor = GenListCursor{{}, index};
    return card;
}

} // namespace CountedCards
