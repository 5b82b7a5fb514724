#include "CloudServerProcess.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "shell/ImportProgress.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// While the sign-in's first import runs, the login screen says which table it is at and how many
// of its records are done; the companies then come in the background, their progress above the
// first list.
class TestLoginProgress : public QObject {
    Q_OBJECT

private slots:
    void firstImportShowsItsProgress() {
        QTemporaryDir dataDir;
        QVERIFY(dataDir.isValid());
        LocalStoreService::setDataDirectory(dataDir.path());
        CloudServerProcess::Options options;
        options.seed = 250;
        CloudServerProcess server(options);
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        SessionService::setBaseUrl(server.baseUrl());
        AppStart::registerScreens();
        // Slow answers keep each table on screen long enough to be read.
        QVERIFY(server.setFaults(QJsonObject{{QStringLiteral("delayMs"), 400}}));

        auto window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/login")});
        window->resize(900, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(uitest::waitForForm(*window));
        GenFormPage *page = uitest::topForm(*window);
        auto *progress = page->findChild<ImportProgress *>();
        QVERIFY(progress);
        QCOMPARE(progress->text(), QString());
        QVERIFY(uitest::signIn(page, server.adminLogin(), server.adminPassword()));

        // The resellers are waited for on the login screen; the companies come in the background,
        // their progress above the first list.
        const QRegularExpression resellers(QStringLiteral("^import adminreseller \\d+/(\\d+)$"));
        QTRY_VERIFY_WITH_TIMEOUT(resellers.match(progress->text()).hasMatch(), 20000);
        QCOMPARE(resellers.match(progress->text()).captured(1).toInt(), 3);
        QVERIFY(progress->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window->navigator()->top() != page, 20000);
        auto *list = qobject_cast<GenListPage *>(window->navigator()->top());
        QVERIFY(list);
        auto *listProgress = list->findChild<ImportProgress *>();
        QVERIFY(listProgress);
        const QRegularExpression companies(QStringLiteral("^import admincompany \\d+/(\\d+)$"));
        QTRY_VERIFY_WITH_TIMEOUT(companies.match(listProgress->text()).hasMatch(), 20000);
        QCOMPARE(companies.match(listProgress->text()).captured(1).toInt(), 250);
        QVERIFY(listProgress->isVisible());

        server.setFaults(QJsonObject{{QStringLiteral("reset"), true}});
        QTRY_VERIFY_WITH_TIMEOUT(listProgress->text().isEmpty(), 30000);
        window.reset();
        QVERIFY(BackgroundWorker::waitForAll());
        waitForTask(SessionService::logout());
    }
};

QTEST_MAIN(TestLoginProgress)
#include "tst_login_progress.moc"
