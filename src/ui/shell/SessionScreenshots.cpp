/*
 * Takes two pictures of a signed-in main window: the open side menu and the title bar's warning
 * icon. The local store, the current user and the log level are shared by the whole process, so
 * render() points the store at a temporary folder first and cleans up at the end. Once that setup
 * has begun, failures are carried in ok instead of returning early, so that the cleanup is
 * reached.
 */
#include "shell/SessionScreenshots.h"

#include "base/TaskWait.h"
#include "form/GenMenuPage.h"
#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "session/SessionService.h"
#include "shell/AppScaffold.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"
#include "shell/SideMenu.h"
#include "shell/SynchronizationStatusWidget.h"
#include "shell/TitleBar.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

namespace {
bool waitFor(const std::function<bool()> &done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}
} // namespace

bool SessionScreenshots::render(const QString &directory) {
    QDir().mkpath(directory);
    QTemporaryDir data;
    // Tested before any shared state is changed, so returning here leaves nothing to undo.
    if (!data.isValid())
        return false;
    const QString previousDirectory = LocalStoreService::dataDirectory();
    LocalStoreService::setDataDirectory(data.path());
    LocalStoreService::openSync();
    AdminLogLDAO::forgetStoreState();
    AdminUser user;
    user.login = QStringLiteral("jpeeters");
    user.firstName = QStringLiteral("Jan");
    user.lastName = QStringLiteral("Peeters");
    SessionService::setCurrentUser(user);

    bool ok = false;
    {
        MainPage window(InitAppData{QStringLiteral("/")});
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(900, 640);
        window.show();
        window.navigator()->pushAndRemoveAll(
            {kRouteGenMenu, GenMenuArguments{QStringLiteral("Menu"), QStringLiteral("Main")}});
        GenMenuPage *page = nullptr;
        // Each try looks up the top page again, so after a success page is the one that met the
        // condition. It is used below only when ok is true.
        ok = waitFor([&] {
            page = qobject_cast<GenMenuPage *>(window.navigator()->top());
            return page && page->groupTitles().size() == 2;
        });
        auto *menu = ok ? page->findChild<SideMenu *>() : nullptr;
        if (menu) {
            page->scaffold()->openDrawer();
            // The menu fills itself asynchronously, so being visible is not enough: isLoaded()
            // tells that its rows are in place.
            ok = waitFor([menu] { return menu->isVisible() && menu->isLoaded(); });
            settle();
            ok = ok && window.grab().save(QDir(directory).filePath(QStringLiteral("side-menu.png")));
            page->scaffold()->closeDrawer();
        } else {
            ok = false;
        }
        if (ok) {
            // A warning not seen yet: the indicator turns into the orange warning icon.
            const int threshold = LogService::logLevel;
            LogService::logLevel = LogService::Warning;
            LogService::warning(QStringLiteral("The cloud answered slowly: 12 s for admincompany"));
            LogService::logLevel = threshold;
            auto *status = page->titleBar()->findChild<SynchronizationStatusWidget *>();
            ok = status &&
                 waitFor([status] { return status->shown() == SynchronizationStatusWidget::Shown::warning; });
            settle();
            ok = ok && window.grab().save(QDir(directory).filePath(QStringLiteral("warning-icon.png")));
        }
    }
    SessionService::setCurrentUser(std::nullopt);
    QCoreApplication::processEvents();
    // Nothing of the pictures' store stays open.
    waitForTask(LocalStoreService::close());
    LocalStoreService::setDataDirectory(previousDirectory);
    return ok;
}
