#pragma once

#include "GenControl.h"

#include <optional>
#include <variant>

// One column of a card, laid out like a small form.
struct GenCardColumn {
    GenControls controls;
    int width = 100; // pixels for fixedPixels, per cent of the free width for variablePercentage
    WidthType widthType = WidthType::variablePercentage;

    GenCardColumn() = default;
    GenCardColumn(GenControls columnControls, int columnWidth, WidthType type)
        : controls(std::move(columnControls)), width(columnWidth), widthType(type) {}

    static GenCardColumn fixedWidth(GenControls controls, int pixels) {
        return {std::move(controls), pixels, WidthType::fixedPixels};
    }
    static GenCardColumn variableWidth(GenControls controls, int percentage) {
        return {std::move(controls), percentage, WidthType::variablePercentage};
    }
};

// Where a card stands in the list it was read for: the value the list is sorted by and the row's own
// id, which orders cards of equal value. The next page is asked for after the last card shown, never
// by counting cards, so records written or removed between two pages neither skip nor repeat one.
struct GenListCursor {
    std::variant<std::monostate, qint64, QString> sortKey; // none: the list is in the order of its ids
    qint64 rowId = 0;

    bool operator==(const GenListCursor &) const = default;
};

// One entry of a generated list; id 0 marks an error card.
struct GenCard {
    QList<GenCardColumn> columns;
    qint64 id = 0;
    // Set on the cards of a page of the list; a card read alone has none.
    std::optional<GenListCursor> cursor;

    GenCard() = default;
    GenCard(QList<GenCardColumn> cardColumns, qint64 cardId) : columns(std::move(cardColumns)), id(cardId) {}
};
