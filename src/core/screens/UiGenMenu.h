#pragma once

#include "generator/GenMenuItem.h"

#include <QCoro/QCoroTask>
#include <QList>

// One tile of a menu page group.
struct GenMenuTile {
    GenMenuItem item;
    bool isLastOfGroup = false; // drawn without the dividing line below it
};

// The menus of the application, by name.
class UiGenMenu {
public:
    static constexpr QLatin1String main{"Main"};

    // The items of a named menu; an unknown name yields one inert item saying so.
    static QCoro::Task<QList<GenMenuItem>> getItems(QString name);
    // Opens the item's form, list or sub-menu on top of the current page; separators and
    // functions open nothing.
    static void onMenuItemClicked(const GenMenuItem &item);
    // Groups for the menu page: separators split the items and never leave an empty group.
    static QList<QList<GenMenuTile>> createGroups(const QList<GenMenuItem> &items);
};
