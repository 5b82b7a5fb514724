/*
 * Takes three pictures of a signed-in window over a throw-away store: the open side menu, the
 * synchronization list with a run in progress, and the title bar once a warning is logged. The
 * render function points the store service at a temporary directory, sets a session user and
 * drives a single window through the pictures in that order. Each picture is tried only when the
 * one before it succeeded. Before each grab the code waits for a condition on the widgets and then
 * lets the window settle. The window is destroyed before the user is cleared, the store closed and
 * the earlier data directory restored.
 */
#include "SessionScreenshots.h"

#include "ScreenshotWaits.h"

#include "base/TaskWait.h"
#include "form/GenListWidget.h"
#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "local/SynchronizationLDAO.h"
#include "session/SessionService.h"
#include "shell/AppScaffold.h"
#include "shell/GenListPage.h"
#include "shell/GenMenuPage.h"
#include "shell/MainPage.h"
#include "shell/Navigator.h"
#include "shell/SideMenu.h"
#include "shell/SynchronizationStatusWidget.h"
#include "shell/TitleBar.h"
#include "store/LocalStoreService.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

namespace {
// Builds a finished run in memory only; the caller stores it. With minutesAgo 95 the run starts
// 5700 seconds before now and ends 4 seconds later.
Synchronization ended(SynchronizationType type, SynchronizationStatus status, qint64 minutesAgo,
                      qint64 records) {
    Synchronization run = type == SynchronizationType::import ? SynchronizationLDAO::newImport()
                                                              : SynchronizationLDAO::newExport();
    run.start = DateTime::currentDateTime().addSecs(-minutesAgo * 60);
    run.lastUpdate = run.start.addSecs(4);
    run.end = run.lastUpdate;
    run.status = status;
    SyncTable table;
    table.tableName = QStringLiteral("admincompany");
    table.countToSync = records;
    // A run that did not succeed counts a third of its records, in whole numbers: 12 records give
    // 4 synced. The run's own totals below repeat those of its single table.
    table.countSynced = status == SynchronizationStatus::succeeded ? records : records / 3;
    table.done = true;
    if (status == SynchronizationStatus::failed) {
        // As a failed run stores it: in English, shown in the window's language.
        run.errorMessage = QStringLiteral("Cannot connect to server.\nCheck your internet connection.");
        table.errorMessage = run.errorMessage;
    }
    run.tables << table;
    run.countToSync = records;
    run.countSynced = table.countSynced;
    return run;
}

// The synchronization screen while an import runs, above three earlier runs.
bool shootSynchronization(MainPage &window, const QString &file) {
    Store &store = LocalStoreService::get();
    QList<Synchronization> runs{
        ended(SynchronizationType::import, SynchronizationStatus::succeeded, 95, 2000),
        ended(SynchronizationType::export_, SynchronizationStatus::failed, 40, 12),
        ended(SynchronizationType::export_, SynchronizationStatus::succeeded, 12, 3)};
    // Put as they are: a save would stamp them as updated now.
    store.collection<Synchronization>().putMany(runs);
    // The run in progress stands at 1200 of 2000 records. The totals of the run repeat those of
    // its single table, and synchronizingTable names that same table.
    Synchronization running = SynchronizationLDAO::newImport();
    running.status = SynchronizationStatus::running;
    running.start = DateTime::currentDateTime().addSecs(-6);
    SyncTable companies;
    companies.tableName = QStringLiteral("admincompany");
    companies.countToSync = 2000;
    companies.countSynced = 1200;
    running.tables << companies;
    running.synchronizingTable = companies.tableName;
    running.countToSync = 2000;
    running.countSynced = 1200;
    SynchronizationLDAO::saveSync(store, running);

    GenListArguments arguments;
    arguments.tableName = QStringLiteral("Synchronization");
    window.navigator()->push({kRouteGenList, arguments});
    // Four cards are the three earlier runs plus the running one. Waiting for the exact count, and
    // not just for the end of loading, keeps a half-filled list out of the picture.
    const bool shown = QTest::qWaitFor([&window] {
        auto *page = qobject_cast<GenListPage *>(window.navigator()->top());
        return page && page->list() && !page->list()->isLoading() && page->list()->cardViews().size() == 4;
    });
    screenshots::settle();
    // A list that never got ready skips the picture but not the steps below: the page is still
    // popped and the run still stored as ended, so the window goes back to the menu page.
    const bool saved = shown && screenshots::save(window, file);
    window.navigator()->pop(window.navigator()->top());
    running.status = SynchronizationStatus::succeeded;
    running.end = DateTime::currentDateTime();
    SynchronizationLDAO::saveSync(store, running);
    screenshots::settle();
    return saved;
}
} // namespace

bool SessionScreenshots::render(const QString &directory) {
    QDir().mkpath(directory);
    // Removed with its contents when this function returns, which is why the store is closed
    // before that.
    QTemporaryDir data;
    if (!data.isValid())
        return false;
    // Kept so that the last step can put the service back on the directory it had.
    const QString previousDirectory = LocalStoreService::dataDirectory();
    LocalStoreService::setDataDirectory(data.path());
    LocalStoreService::openSync();
    AdminLogLDAO::forgetStoreState();
    AdminUser user;
    user.login = QStringLiteral("jpeeters");
    user.firstName = QStringLiteral("Jan");
    user.lastName = QStringLiteral("Peeters");
    SessionService::setCurrentUser(user);

    // The inner block ends the window's life before the session user and the store it works with
    // are taken away.
    bool ok = false;
    {
        MainPage window(InitAppData{QStringLiteral("/")});
        // Qt treats the window as shown, so layout and visibility work, but nothing appears on the
        // screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(900, 640);
        window.show();
        window.navigator()->pushAndRemoveAll(
            {kRouteGenMenu, GenMenuArguments{QStringLiteral("Menu"), QStringLiteral("Main")}});
        GenMenuPage *page = nullptr;
        // The lambda assigns page on each try, so once the wait succeeds page points at the menu
        // page with both its groups. After a timeout it may be null, hence the check of ok before
        // it is used below.
        ok = QTest::qWaitFor([&] {
            page = qobject_cast<GenMenuPage *>(window.navigator()->top());
            return page && page->groupTitles().size() == 2;
        });
        auto *menu = ok ? page->findChild<SideMenu *>() : nullptr;
        if (menu) {
            page->scaffold()->openDrawer();
            ok = QTest::qWaitFor([menu] { return menu->isVisible() && menu->isLoaded(); });
            screenshots::settle();
            ok = ok && screenshots::save(window, QDir(directory).filePath(QStringLiteral("side-menu.png")));
            // Closed even when the picture failed; the next pictures show the window without the
            // drawer.
            page->scaffold()->closeDrawer();
        } else {
            ok = false;
        }
        if (ok)
            ok = shootSynchronization(window, QDir(directory).filePath(QStringLiteral("sync-running.png")));
        if (ok) {
            // A warning not seen yet: the indicator turns into the orange warning icon.
            const int threshold = LogService::logLevel;
            // The threshold is set to Warning just for this one message and put back right after,
            // so the message does not depend on the level the program runs with.
            LogService::logLevel = LogService::Warning;
            LogService::warning(QStringLiteral("The cloud answered slowly: 12 s for admincompany"));
            LogService::logLevel = threshold;
            auto *status = page->titleBar()->findChild<SynchronizationStatusWidget *>();
            ok = status && QTest::qWaitFor([status] {
                     return status->shown() == SynchronizationStatusWidget::Shown::warning;
                 });
            screenshots::settle();
            ok =
                ok && screenshots::save(window, QDir(directory).filePath(QStringLiteral("warning-icon.png")));
        }
    }
    SessionService::setCurrentUser(std::nullopt);
    QCoreApplication::processEvents();
    // Nothing of the pictures' store stays open.
    waitForTask(LocalStoreService::close());
    // Only after the store is closed, so the directory never changes under an open store.
    LocalStoreService::setDataDirectory(previousDirectory);
    return ok;
}
