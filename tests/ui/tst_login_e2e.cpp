#include "AppStart.h"
#include "CloudServerProcess.h"
#include "PlaceholderPage.h"
#include "TextFieldControl.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// Signing in through the login screen against the reference cloud on a loopback port.
class TestLoginEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir dataDir;
    std::unique_ptr<CloudServerProcess> server;
    std::unique_ptr<MainPage> window;

    GenFormPage *signIn(const QString &password) {
        window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/login")});
        window->resize(900, 700);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()) || !uitest::waitForForm(*window))
            return nullptr;
        GenFormPage *page = uitest::topForm(*window);
        const auto editor = [page](const char *name) {
            auto *field = qobject_cast<TextFieldControl *>(page->column()->viewFor(QLatin1String(name)));
            return qobject_cast<QLineEdit *>(field->editor());
        };
        editor("userName")->clear();
        QTest::keyClicks(editor("userName"), server->adminLogin());
        QTest::keyClicks(editor("password"), password);
        auto *button = page->findChild<Button *>("login_button");
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return page;
    }

private slots:
    void initTestCase() {
        QVERIFY(dataDir.isValid());
        LocalStoreService::setDataDirectory(dataDir.path());
        CloudServerProcess::Options options;
        options.seed = 20;
        server = std::make_unique<CloudServerProcess>(options);
        QVERIFY2(server->start(), qPrintable(server->lastError()));
        SessionService::setBaseUrl(server->baseUrl());
        AppStart::registerScreens();
    }
    void cleanup() {
        window.reset();
        QVERIFY(BackgroundWorker::waitForAll());
        waitForTask(SessionService::logout());
    }

    void wrongPasswordShowsTheMessage() {
        GenFormPage *page = signIn(QStringLiteral("not the password"));
        QVERIFY(page);
        MessageDialog *dialog = uitest::waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), QStringLiteral("Invalid user name or password"));
        QCOMPARE(window->navigator()->pages().size(), 1);
    }

    void signInLandsOnTheFirstScreen() {
        QVERIFY(signIn(server->adminPassword()));
        // The administrator's first screen is the reseller list, which replaces the login.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<PlaceholderPage *>(window->navigator()->pages().value(0)), 20000);
        QCOMPARE(window->navigator()->pages().size(), 1);
        QVERIFY(LocalStoreService::get().collection<AdminReseller>().count() > 0);
    }
};

QTEST_MAIN(TestLoginEndToEnd)
#include "tst_login_e2e.moc"
