/*
 * Describes one menu entry as a plain value: what kind it is, what it shows and which names it
 * leads to.
 */
#pragma once

#include "GenEnums.h"

#include <QString>

// One entry of a generated menu; formName is "" for a separator.
struct GenMenuItem {
    GenMenuItemType type = GenMenuItemType::function;
    QString title;
    QString formName;
    QString parentTableName;

    GenMenuItem() = default;
    GenMenuItem(GenMenuItemType itemType, QString itemTitle, QString itemFormName,
                QString itemParentTableName = {})
        : type(itemType), title(std::move(itemTitle)), formName(std::move(itemFormName)),
          parentTableName(std::move(itemParentTableName)) {}

    // Compares all four fields, so two entries that differ only in parentTableName are not equal.
    friend bool operator==(const GenMenuItem &, const GenMenuItem &) = default;
};
