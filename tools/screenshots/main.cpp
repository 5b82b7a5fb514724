// orvane-screenshots DIR: renders the sample screens of docs/screenshots into DIR.
#include "Screenshots.h"
#include "SessionScreenshots.h"
#include "UserDatabaseScreenshots.h"

#include "base/ApiParam.h"
#include "screens/AppVersion.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "store/LocalStoreService.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvane-screenshots"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2 || arguments.at(1).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: orvane-screenshots DIR\n"
                             "Renders the sample screens of docs/screenshots into DIR.\n");
        return 2;
    }
    const QString directory = arguments.at(1);
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "orvane-screenshots: cannot create %s\n", qPrintable(directory));
        return 1;
    }
    // The login window opens the store of the data directory: one of its own, never the user's.
    QTemporaryDir data;
    if (!data.isValid()) {
        std::fprintf(stderr, "orvane-screenshots: no temporary directory: %s\n",
                     qPrintable(data.errorString()));
        return 1;
    }
    LocalStoreService::setDataDirectory(data.path());

    AppStart::applyLocale(AppStart::_getPlatformLocale());
    AppStart::registerScreens();
    SessionService::setBaseUrl(QLatin1String(ApiParam::kDefaultBaseUrl));
    AppVersion::appVersion = QStringLiteral("1.0.0");
    AppVersion::appBuild = QStringLiteral("5");

    if (!Screenshots::render(directory) || !SessionScreenshots::render(directory) ||
        !UserDatabaseScreenshots::render(directory)) {
        std::fprintf(stderr, "orvane-screenshots: a screen could not be rendered into %s\n",
                     qPrintable(directory));
        return 1;
    }
    return 0;
}
