/*
 * Answers the window's questions by asking the session, settings and store services, and keeps no
 * state of its own.
 */
#include "AppSession.h"

#include "FirstFormNavigation.h"
#include "base/TS.h"
#include "generator/UiTask.h"
#include "local/SettingsService.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"

#include <QDir>

QStringList AppSession::menuHeaderLines() {
    const std::optional<AdminUser> user = SessionService::currentUser();
    // With nobody signed in the third line is empty, so the list still has three entries.
    const QString userNames = user ? user->firstName + u' ' + user->lastName : QString();
    return {TS::l(QStringLiteral("The company")), SessionService::apiParam().dbName, userNames};
}

void AppSession::signOut() {
    if (const std::shared_ptr<AppNavigator> navigator = AppNavigator::navigatorKey()) {
        GenFormArguments login;
        login.title = QStringLiteral("Login");
        login.tableName = QStringLiteral("Login");
        login.showTitleBar = true;
        navigator->pushAndRemoveAll({kRouteGenForm, login});
    }
    // Stands outside the navigator test, so the logout starts even when there is no navigator to
    // show the login screen.
    UiTask::start(nullptr, SessionService::logout());
}

bool AppSession::isSignedIn() {
    return SessionService::currentUser().has_value();
}

bool AppSession::isDeveloperMode() {
    try {
        return SettingsService::getSettingSync(QStringLiteral("is_developer_mode"), false).toBool();
    } catch (const std::exception &) {
        return false; // no store open: not a developer's session
    }
}

QString AppSession::cacheDirectory(const QString &name) {
    // Only joins the path: the directory is not created here, and an absolute name comes back
    // unchanged.
    return QDir(LocalStoreService::dataDirectory()).filePath(name);
}
