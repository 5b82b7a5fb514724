/*
 * Signs in through the real login form against a cloud server process that is started once for all
 * tests. signIn() opens a new window on the login route and submits the form; each test then looks
 * at what the answer does to the page stack, and cleanup() ends the session so the next test
 * starts signed out.
 */
#include "CloudServerProcess.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "form/GenListPage.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QTemporaryDir>
#include <QtTest>

// Signing in through the login screen against the reference cloud on a loopback port.
class TestLoginEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    std::unique_ptr<CloudServerProcess> m_server;
    std::unique_ptr<MainPage> m_window;

    // Null when the window doesn't become active, no form shows or the form can't be submitted. A
    // page doesn't mean the password was accepted: the wrong password test gets one too.
    GenFormPage *signIn(const QString &password) {
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/login")});
        m_window->resize(900, 700);
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.get()) || !uitest::waitForForm(*m_window))
            return nullptr;
        GenFormPage *page = uitest::topForm(*m_window);
        return uitest::signIn(page, m_server->adminLogin(), password) ? page : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        // An empty text means the server is up; otherwise it says what went wrong.
        const QString failure = uitest::startCloud(m_server, m_dataDir.path(), 20);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    void cleanup() { QVERIFY(uitest::endSession(m_window)); }

    void wrongPasswordShowsTheMessage() {
        GenFormPage *page = signIn(QStringLiteral("not the password"));
        QVERIFY(page);
        MessageDialog *dialog = uitest::waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), QStringLiteral("Invalid user name or password"));
        // A refused sign-in leaves the login as the single page.
        QCOMPARE(m_window->navigator()->pages().size(), 1);
    }

    void signInLandsOnTheFirstScreen() {
        QVERIFY(signIn(m_server->adminPassword()));
        // The administrator's first screen is the reseller list, which replaces the login.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<GenListPage *>(m_window->navigator()->pages().value(0)), 20000);
        QCOMPARE(qobject_cast<GenListPage *>(m_window->navigator()->pages().value(0))->arguments().tableName,
                 QStringLiteral("AdminReseller"));
        QCOMPARE(m_window->navigator()->pages().size(), 1);
        // Resellers in the local store show that records were imported, not just that the page
        // changed.
        QVERIFY(LocalStoreService::get().collection<AdminReseller>().count() > 0);
    }
};

QTEST_MAIN(TestLoginEndToEnd)
#include "tst_login_e2e.moc"
