#pragma once

#include "GenControl.h"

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

// One entry of a generated list; id 0 marks an error card.
struct GenCard {
    QList<GenCardColumn> columns;
    qint64 id = 0;

    GenCard() = default;
    GenCard(QList<GenCardColumn> cardColumns, qint64 cardId) : columns(std::move(cardColumns)), id(cardId) {}
};
