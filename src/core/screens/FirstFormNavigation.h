#pragma once

#include "generator/GenArguments.h"
#include "generator/GenMenuItem.h"

#include <memory>

// navigatorKey: the application's navigation stack, for code that has no screen of its own at hand.
// The widget side registers it when the application frame exists; until then it yields nothing.
class AppNavigator {
public:
    virtual ~AppNavigator() = default;
    virtual void push(RouteSettings settings) = 0;
    // Pushes the route and removes every route below it.
    virtual void pushAndRemoveAll(RouteSettings settings) = 0;
    virtual bool exists() const = 0;

    static std::shared_ptr<AppNavigator> navigatorKey();
    static void setNavigatorKey(std::shared_ptr<AppNavigator> navigator);
};

// Replaces the login screen by the first screen of the signed-in user.
class FirstFormNavigation {
public:
    // The screen to open after a successful login.
    static GenMenuItem getFirstForm();
    static void navigateToFirstForm();
    static void navigateToList(const GenMenuItem &item);
    static void navigateToForm(const GenMenuItem &item);
    static void navigateToMenu(const GenMenuItem &item);
};
