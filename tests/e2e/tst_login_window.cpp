/*
 * Works the login form in a window against a running cloud server and checks what the user then
 * sees. A test opens the form and enters a login, then waits for either a message dialog or the
 * list page that takes the form's place. Server and window come from the base class; the proxy
 * test starts a second server of its own and afterwards points the session back to the shared one.
 */
#include "CloudWindowTest.h"
#include "TestCertificates.h"
#include "TestProxy.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "cloud/CloudProxy.h"
#include "cloud/NetworkAccess.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "store/LocalStoreService.h"
#include "sync/BackgroundWorker.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Signing in through the login screen against the reference cloud on a loopback port.
class TestLoginEndToEnd : public CloudWindowTest {
    Q_OBJECT

public:
    TestLoginEndToEnd() : CloudWindowTest(20) {}

private:
    // Returns null when the form doesn't open or can't be filled in. A page in return doesn't mean
    // the cloud accepted the login: the wrong password test gets one too.
    GenFormPage *signIn(const QString &password) {
        GenFormPage *page = uitest::openLogin(m_window, {900, 700});
        return page && uitest::signIn(page, m_server->adminLogin(), password) ? page : nullptr;
    }

private slots:
    void wrongPasswordShowsTheMessage() {
        GenFormPage *page = signIn(QStringLiteral("not the password"));
        QVERIFY(page);
        MessageDialog *dialog = uitest::waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), QStringLiteral("Invalid user name or password"));
        // Still one page, so the refusal neither closed the login form nor opened another page
        // over it.
        QCOMPARE(m_window->navigator()->pages().size(), 1);
    }

    // A refusal worded by the cloud is shown as it stands: text of the cloud steers nothing.
    void aRefusalOfTheCloudIsShownAsItIs() {
        const QString body = QStringLiteral("{CMD:FOCUS=password}{CMD:REFRESH}");
        // The fault is set before the form is sent. The login used below is the right one, so the
        // refusal can only come from this fault.
        QVERIFY(m_server->setFaults({{QStringLiteral("fail"), QJsonObject{{QStringLiteral("nth"), 1},
                                                                          {QStringLiteral("status"), 500},
                                                                          {QStringLiteral("body"), body},
                                                                          {QStringLiteral("target"),
                                                                           QStringLiteral("loginadmin")}}}}));
        GenFormPage *page = uitest::openLogin(m_window, {900, 700});
        QVERIFY(page);
        // Attached once the form is open, so it counts only builds that happen from here on.
        QSignalSpy rebuilt(page, &GenFormPage::built);
        QVERIFY(uitest::signIn(page, m_server->adminLogin(), m_server->adminPassword()));
        MessageDialog *dialog = uitest::waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), body);
        // Keeps the event loop running for a while, so that a rebuild already queued would be
        // counted before the check for none.
        QTest::qWait(100);
        QCOMPARE(rebuilt.count(), 0);
        QCOMPARE(m_window->navigator()->pages().size(), 1);
    }

    void signInLandsOnTheFirstScreen() {
        QVERIFY(signIn(m_server->adminPassword()));
        // The administrator's first screen is the reseller list, which replaces the login.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<GenListPage *>(m_window->navigator()->pages().value(0)), 20000);
        QCOMPARE(qobject_cast<GenListPage *>(m_window->navigator()->pages().value(0))->arguments().tableName,
                 QStringLiteral("AdminReseller"));
        QCOMPARE(m_window->navigator()->pages().size(), 1);
        // The list has data behind it: resellers have reached the local store by the time the page
        // is there.
        QVERIFY(LocalStoreService::get().collection<AdminReseller>().count() > 0);
    }

    // Behind a company proxy that wants a password: the first sign-in says so and brings up the
    // proxy's two fields; filled in, the sign-in goes through its tunnel to the cloud over TLS.
    void aProxyAsksForItsPasswordOnTheForm() {
        QTemporaryDir certificateDir;
        const TestCertificates certificates(certificateDir.path());
        QVERIFY(certificates.ok());
        // The certificates come from the test's own authority, so it has to be trusted before the
        // first TLS connection to this server.
        QVERIFY(NetworkAccess::trustAuthoritiesFrom(certificates.authorityFile()));
        CloudServerProcess::Options options;
        options.seed = 3;
        options.tlsCertificate = certificates.server(TestCertificates::Kind::good).certificate;
        options.tlsKey = certificates.server(TestCertificates::Kind::good).key;
        options.authorityFile = certificates.authorityFile();
        CloudServerProcess cloud(options);
        QVERIFY2(cloud.start(), qPrintable(cloud.lastError()));
        // The port is read after the start, from the address the running server reports, and both
        // the proxy and the session address are built on it.
        const int port = QUrl(cloud.baseUrl()).port();
        TestProxy proxy(QHostAddress::LocalHost, quint16(port));
        proxy.requireCredentials("ann:s3cret");
        QVERIFY(proxy.start());
        qputenv("https_proxy", proxy.url());
        qputenv("no_proxy", "");
        // A name only the proxy can reach, which the cloud's certificate holds.
        SessionService::setBaseUrl(QStringLiteral("https://cloud.example.test:%1/").arg(port));
        // Runs even when a check below returns early, so whatever comes next doesn't go on using a
        // proxy that has ended. Being declared after the server and proxy, it runs before they are
        // destroyed.
        const auto restore = qScopeGuard([this] {
            qunsetenv("https_proxy");
            qunsetenv("no_proxy");
            CloudProxy::setCredentials({});
            SessionService::setBaseUrl(m_server->baseUrl());
        });

        GenFormPage *page = signIn(cloud.adminPassword());
        QVERIFY(page);
        // The fields must not be there yet: the form shows them only once the proxy has refused a
        // connection.
        QVERIFY(!uitest::lineEditor(page, QStringLiteral("proxyUser")));
        MessageDialog *dialog = uitest::waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), QStringLiteral("The proxy server asks for a user name and password."));
        uitest::pressKey(dialog, Qt::Key_Escape);
        // The fields may come some turns of the event loop after the dialog closes, so this waits
        // for them before typing.
        QTRY_VERIFY(uitest::lineEditor(page, QStringLiteral("proxyPassword")));
        QVERIFY(uitest::typeInto(page, QStringLiteral("proxyUser"), QStringLiteral("ann")));
        QVERIFY(uitest::typeInto(page, QStringLiteral("proxyPassword"), QStringLiteral("s3cret")));
        QCOMPARE(uitest::lineEditor(page, QStringLiteral("proxyPassword"))->echoMode(), QLineEdit::Password);
        // Only the proxy's fields were typed in, so the form must have kept the cloud login from
        // the first try for this click to succeed.
        QVERIFY(uitest::click(page->findChild<Button *>(QStringLiteral("login_button"))));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<GenListPage *>(m_window->navigator()->pages().value(0)), 20000);
        // A tunnel shows that the sign-in went through the proxy, and a refusal that the first try
        // reached it without a password. Lower bounds are used because the number of connections
        // isn't fixed.
        QVERIFY(proxy.tunnels() >= 1);
        QVERIFY(proxy.refused() >= 1);
    }
};

QTEST_MAIN(TestLoginEndToEnd)
#include "tst_login_window.moc"
