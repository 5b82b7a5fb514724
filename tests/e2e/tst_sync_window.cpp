/*
 * Drives the synchronization screen in a real window against a cloud server process that both
 * tests share. initTestCase starts that server, and cleanupTestCase logs out and drops it; in
 * between, each test builds its own MainPage, goes through openScreen to a loaded list and presses
 * the page's buttons. The tests depend on their order: the first logs in and imports the renamed
 * companies, the second reuses that session and expects nothing left to transfer in either
 * direction. Background work is waited for between steps so that one run does not overlap the
 * next.
 */
#include "CloudServerProcess.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "local/SynchronizationLDAO.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "shell/SynchronizationStatusWidget.h"
#include "shell/TitleBar.h"
#include "shell/Toast.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// The synchronization screen against the reference cloud: "Import now" starts a run that shows
// at once at the top of the list and reaches "succeeded" there through the screen's timer.
class TestSyncScreenEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // Declared after m_dataDir and therefore destroyed before it, so the directory outlives the
    // server even when cleanupTestCase stops early.
    std::unique_ptr<CloudServerProcess> m_server;

    // Recognizes the status by its text: the first label whose whole text is one of the five words
    // wins. A card without such a label gives an empty string, which a retrying comparison takes
    // as "not yet".
    static QString statusOf(GenCardWidget *card) {
        const QList<QLabel *> texts = card->findChildren<QLabel *>();
        for (const QLabel *text : texts)
            for (const char *status : {"starting", "running", "succeeded", "failed", "aborted"})
                if (text->text() == QLatin1String(status))
                    return text->text();
        return QString();
    }

    // Returns null when the window does not become active or the list does not finish loading in
    // time, so callers must check the result before using it.
    static GenListPage *openScreen(MainPage &window) {
        window.resize(1000, 760);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        GenListArguments arguments;
        arguments.tableName = QStringLiteral("Synchronization");
        window.navigator()->pushAndRemoveAll({kRouteGenList, arguments});
        GenListPage *page = nullptr;
        // The top page is looked up again on each poll, because the cast gives null as long as
        // another kind of page is on top.
        const bool shown = QTest::qWaitFor([&] {
            return (page = qobject_cast<GenListPage *>(window.navigator()->top())) && page->list() &&
                   !page->list()->isLoading();
        });
        return shown ? page : nullptr;
    }

    static QString toastShown() {
        const auto *view = qobject_cast<ToastView *>(Toast::currentView());
        return view ? view->message() : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        // The 40 given here comes back as the lower bound for countSynced after the import.
        const QString failure = uitest::startCloud(m_server, m_dataDir.path(), 40);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    void cleanupTestCase() {
        // Running work is waited out before the logout, and the server goes last so that both
        // still have it to talk to.
        QVERIFY(BackgroundWorker::waitForAll());
        waitForTask(SessionService::logout());
        m_server.reset();
    }

    void importNowReachesSucceededInTheList() {
        QCOMPARE(waitForTask(SessionService::login(m_server->adminLogin(), m_server->adminPassword(), false)),
                 QString());
        QVERIFY(BackgroundWorker::waitForAll());
        // Taken as a baseline because the login may already have left runs behind; the test then
        // asks for exactly one more.
        const int runsBefore = waitForTask(SynchronizationLDAO::getList(0)).size();
        // Every company changes in the cloud, so the next import has work to do.
        QVERIFY(m_server->renameCompanies(QStringLiteral("Edited ")));

        MainPage window(InitAppData{QStringLiteral("/")});
        GenListPage *page = openScreen(window);
        QVERIFY(page);
        QTRY_COMPARE(page->list()->cardViews().size(), runsBefore);
        // On its own screen the indicator shows no synchronization icon.
        auto *status = page->titleBar()->findChild<SynchronizationStatusWidget *>();
        QVERIFY(status);
        QCOMPARE(status->shown(), SynchronizationStatusWidget::Shown::nothing);

        QVERIFY(uitest::click(page->findChild<Button *>(QStringLiteral("importNow"))));
        QTRY_VERIFY_WITH_TIMEOUT(page->list() && page->list()->cardViews().size() == runsBefore + 1, 20000);
        // The first card is fetched anew on each attempt, so the check survives a list that
        // rebuilds its cards.
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(page->list()->cardViews().first()), QStringLiteral("succeeded"),
                                  30000);
        const QList<Synchronization> runs = waitForTask(SynchronizationLDAO::getList(0));
        // Ties the card on top to the newest stored run, so an older succeeded run cannot satisfy
        // the test.
        QCOMPARE(page->list()->cards().first().id, runs.first().id);
        QCOMPARE(toString(runs.first().type), toString(SynchronizationType::import));
        QVERIFY(runs.first().countSynced >= 40);
    }

    // A button that finds nothing to do says so instead of seeming dead.
    void nothingToDoIsSaid() {
        QVERIFY(BackgroundWorker::waitForAll());
        MainPage window(InitAppData{QStringLiteral("/")});
        GenListPage *page = openScreen(window);
        QVERIFY(page);
        QVERIFY(uitest::click(page->findChild<Button *>(QStringLiteral("importNow"))));
        QTRY_COMPARE_WITH_TIMEOUT(toastShown(), QStringLiteral("Nothing new in the cloud."), 20000);
        // The import has to be over before the export is pressed, otherwise two runs could meet.
        QVERIFY(BackgroundWorker::waitForAll());
        QVERIFY(uitest::click(page->findChild<Button *>(QStringLiteral("exportNow"))));
        QTRY_COMPARE_WITH_TIMEOUT(toastShown(), QStringLiteral("Nothing to export."), 20000);
        QVERIFY(BackgroundWorker::waitForAll());
    }
};

QTEST_MAIN(TestSyncScreenEndToEnd)
#include "tst_sync_window.moc"
