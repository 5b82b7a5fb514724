/*
 * Supplies the items of a named menu, splits them into groups of tiles for display, and opens the
 * page behind a clicked item. Separators serve only to divide the groups and do not become tiles.
 * The item type decides which route is pushed, and formName says what that route shows.
 */
#include "UiGenMenu.h"

#include "FirstFormNavigation.h"
#include "GenListForms.h"
#include "base/TS.h"

QCoro::Task<QList<GenMenuItem>> UiGenMenu::getItems(QString name) {
    if (name == main) {
        co_return QList<GenMenuItem>{
            {GenMenuItemType::form, TS::l(QStringLiteral("Add company, user and database")),
             GenListForms::addCompanyUserDatabase},
            {GenMenuItemType::list, TS::l(QStringLiteral("Servers")), GenListForms::server},
            {GenMenuItemType::list, TS::l(QStringLiteral("Users")), GenListForms::user},
            {GenMenuItemType::separator, QString(), QString()},
            {GenMenuItemType::list, TS::l(QStringLiteral("Synchronization")), GenListForms::synchronization},
            {GenMenuItemType::list, TS::l(QStringLiteral("Log files")), GenListForms::log},
        };
    }
    // Inert twice over in onMenuItemClicked: its form name is empty, and its type opens nothing.
    co_return QList<GenMenuItem>{{GenMenuItemType::function,
                                  QStringLiteral("getItems: ") + name + QStringLiteral(" is invalid"),
                                  QString()}};
}

// The items A, B, separator, separator, C give the groups [A, B] and [C], with B and C marked as
// last.
QList<QList<GenMenuTile>> UiGenMenu::createGroups(const QList<GenMenuItem> &items) {
    QList<QList<GenMenuTile>> groups;
    QList<GenMenuTile> current;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const GenMenuItem &item = items.at(i);
        if (item.type == GenMenuItemType::separator) {
            // Leading or doubled separators arrive here with nothing collected, and are dropped.
            if (!current.isEmpty())
                groups << current;
            current.clear();
            continue;
        }
        // Looks one item ahead; the size is compared first, so at(i + 1) is not reached for the
        // final item.
        const bool isLast = i + 1 == items.size() || items.at(i + 1).type == GenMenuItemType::separator;
        current << GenMenuTile{item, isLast};
    }
    // The last group has no separator after it to close it, so it is added here.
    if (!current.isEmpty())
        groups << current;
    return groups;
}

void UiGenMenu::onMenuItemClicked(const GenMenuItem &item) {
    const std::shared_ptr<AppNavigator> navigator = AppNavigator::navigatorKey();
    // Separators leave here already, having no form name; the navigator can be null and is tested
    // before any push.
    if (item.formName.isEmpty() || !navigator)
        return;
    switch (item.type) {
    case GenMenuItemType::form: {
        GenFormArguments arguments;
        arguments.title = item.title;
        arguments.tableName = item.formName;
        arguments.parentTableName = item.parentTableName;
        arguments.showTitleBar = true;
        navigator->push({kRouteGenForm, arguments});
        break;
    }
    case GenMenuItemType::list: {
        GenListArguments arguments;
        arguments.tableName = item.formName;
        arguments.parentTableName = item.parentTableName;
        navigator->push({kRouteGenList, arguments});
        break;
    }
    case GenMenuItemType::menu:
        // For a sub-menu, formName carries the name of the menu to open.
        navigator->push({kRouteGenMenu, GenMenuArguments{item.title, item.formName}});
        break;
    case GenMenuItemType::function:
    case GenMenuItemType::separator:
        break;
    }
}
