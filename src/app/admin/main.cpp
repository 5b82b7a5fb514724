/*
 * Starts the administration client and returns its exit code. Options are read first, and a
 * request for help, a wrong command line or a certificate file that yields nothing ends the
 * process before a window is built. The data directory, key storage and certificates come next,
 * then language, screens and cloud address, and last the window with its event loop.
 */
#include "AdminOptions.h"
#include "base/Language.h"
#include "cloud/NetworkAccess.h"
#include "local/DesktopKeyring.h"
#include "local/DeviceLDAO.h"
#include "screens/AppVersion.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/MainPage.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvane-admin"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));

    const AdminOptions options = AdminOptions::parse(QApplication::arguments());
    if (!options.help.isEmpty()) {
        std::fprintf(stdout, "%s", qPrintable(options.help));
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }
    // Must come before DeviceLDAO::language() below, because the preferences live in the data
    // directory too.
    if (!options.dataDir.isEmpty())
        LocalStoreService::setDataDirectory(options.dataDir);
    if (!options.keyFile)
        DesktopKeyring::install();
    if (!options.caFile.isEmpty() && !NetworkAccess::trustAuthoritiesFrom(options.caFile)) {
        std::fprintf(stderr, "orvane-admin: no certificate authority could be read from %s\n",
                     qPrintable(options.caFile));
        return 2;
    }

    // --lang, else the setting of preferences.ini, else the platform's locale.
    const PlatformLocale platform = AppStart::_getPlatformLocale();
    const QString language = Language::choose(options.language, DeviceLDAO::language(), platform.language);
    // The platform's locale is passed on whole only when its language was chosen. With a platform
    // in "fr" and --lang en, the result is PlatformLocale{"en", {}}, so nothing of the French
    // locale is mixed in.
    AppStart::applyLocale(language == platform.language ? platform : PlatformLocale{language, {}});
    if (!Language::install(language))
        std::fprintf(stderr, "orvane-admin: no catalogue for %s: the window stays in English\n",
                     qPrintable(language));
    AppStart::registerScreens();
    const InitAppData data = AppStart::initAppData();
    SessionService::setBaseUrl(options.apiUrl);
    AppVersion::appVersion = QStringLiteral("1.0.0");
    AppVersion::appBuild = QStringLiteral("5");

    // Declared after app, so it is destroyed first: widgets must not outlive the QApplication.
    MainPage window(data);
    window.resize(AppStart::isNarrowScreen() ? QSize(400, 760) : QSize(1100, 780));
    window.show();
    // Blocks until the application quits. The code is kept because it is the exit status on both
    // ways out below, whether the workers end within 30000 ms or not.
    const int code = QApplication::exec();
    // A run still going on gets a moment to finish; past that the process ends without tearing
    // down what the worker still uses (the store keeps every committed write either way).
    if (!BackgroundWorker::waitForAll(30000))
        std::_Exit(code);
    return code;
}
