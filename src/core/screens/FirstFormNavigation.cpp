/*
 * Chooses the first screen from the signed-in user and shows it through the registered navigator.
 * The session must hold the user before navigateToFirstForm is called, since the choice is read
 * from it at that moment. Each navigation does nothing while no navigator is registered or the
 * registered one reports that it doesn't exist.
 */
#include "FirstFormNavigation.h"

#include "base/TS.h"
#include "session/SessionService.h"

namespace {
// Returned by reference, so that setNavigatorKey replaces the one shared pointer that all readers
// here use.
std::shared_ptr<AppNavigator> &key() {
    static std::shared_ptr<AppNavigator> navigator;
    return navigator;
}

// The returned copy keeps the navigator alive during the caller's push, even if another is
// registered meanwhile.
std::shared_ptr<AppNavigator> shownNavigator() {
    std::shared_ptr<AppNavigator> navigator = key();
    return navigator && navigator->exists() ? navigator : nullptr;
}
} // namespace

std::shared_ptr<AppNavigator> AppNavigator::navigatorKey() {
    return key();
}

void AppNavigator::setNavigatorKey(std::shared_ptr<AppNavigator> navigator) {
    key() = std::move(navigator);
}

void FirstFormNavigation::navigateToFirstForm() {
    const GenMenuItem item = getFirstForm();
    switch (item.type) {
    case GenMenuItemType::list:
        navigateToList(item);
        break;
    case GenMenuItemType::form:
        navigateToForm(item);
        break;
    case GenMenuItemType::menu:
        navigateToMenu(item);
        break;
    // Neither kind has a screen to open, so the current one stays.
    case GenMenuItemType::function:
    case GenMenuItemType::separator:
        break;
    }
}

void FirstFormNavigation::navigateToList(const GenMenuItem &item) {
    if (auto navigator = shownNavigator()) {
        GenListArguments arguments;
        arguments.tableName = item.formName;
        arguments.parentTableName = item.parentTableName;
        // Removing the routes below leaves no way back to the login screen.
        navigator->pushAndRemoveAll({kRouteGenList, arguments});
    }
}

void FirstFormNavigation::navigateToForm(const GenMenuItem &item) {
    if (auto navigator = shownNavigator()) {
        GenFormArguments arguments;
        arguments.title = item.title;
        arguments.tableName = item.formName;
        arguments.parentTableName = item.parentTableName;
        arguments.showTitleBar = true;
        navigator->pushAndRemoveAll({kRouteGenForm, arguments});
    }
}

// Unlike a list or a form, a menu is pushed on top, and the screens below it remain.
void FirstFormNavigation::navigateToMenu(const GenMenuItem &item) {
    if (auto navigator = shownNavigator())
        navigator->push({kRouteGenMenu, GenMenuArguments{item.title, item.formName}});
}

GenMenuItem FirstFormNavigation::getFirstForm() {
    const std::optional<AdminUser> user = SessionService::currentUser();
    // With no user in the session, a form named "ErrorPage" is opened instead of a list.
    if (!user)
        return GenMenuItem(GenMenuItemType::form, TS::l(QStringLiteral("Error")), QStringLiteral("ErrorPage"),
                           TS::l(QStringLiteral("User is not logged in")));
    if (user->role == 10314) // the product administrator
        return GenMenuItem(GenMenuItemType::list, TS::l(QStringLiteral("Resellers")),
                           QStringLiteral("AdminReseller"));
    return GenMenuItem(GenMenuItemType::list, TS::l(QStringLiteral("Companies")),
                       QStringLiteral("AdminCompany"));
}
