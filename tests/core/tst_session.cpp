/*
 * Signs in through SessionService against a cloud server process of its own and checks what each
 * sign-in leaves behind: the text it returns, the token, the records and the import entries. An
 * empty text means success, and anything else is the message of the failure. One server runs for
 * the whole class, while every test has its own TempStore. The session, the base URL and the held
 * store are shared through static calls, so cleanup ends the workers, logs out and resets the
 * server's faults, and a test that redirects one of these settings puts it back itself.
 */
#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "local/SynchronizationLDAO.h"
#include "screens/FirstFormNavigation.h"
#include "session/SessionService.h"
#include "store/StoreKey.h"
#include "sync/BackgroundWorker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

// Signing in against the reference cloud: the first import, the failure texts, and the token
// that never shows anywhere.
class TestSession : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudServerProcess> server;

    QString login(const QString &user, const QString &password, bool reset = false) {
        return waitForTask(SessionService::login(user, password, reset));
    }

    // Asks the server directly, past SessionService and the local store, so the counts compared
    // with the store come from an independent reading. A body that is not a JSON array counts as
    // 0.
    qint64 cloudCount(const QString &table) {
        return QJsonDocument::fromJson(server->request("GET", table, {}, server->login()).body)
            .array()
            .size();
    }

private slots:
    void initTestCase() {
        CloudServerProcess::Options options;
        options.seed = 30;
        options.adminLogin = QStringLiteral("o'brien");
        server = std::make_unique<CloudServerProcess>(options);
        // The server is started before its base URL is read and handed to SessionService, on which
        // every login below relies.
        QVERIFY2(server->start(), qPrintable(server->lastError()));
        SessionService::setBaseUrl(server->baseUrl());
    }
    void cleanup() {
        // The workers are waited for before the logout, so that none is still importing when the
        // session it works for ends.
        QVERIFY(BackgroundWorker::waitForAll());
        waitForTask(SessionService::logout());
        server->setFaults(QJsonObject{{QStringLiteral("reset"), true}});
    }
    void cleanupTestCase() { server.reset(); }

    void signInImportsAnEmptyStoreWithoutShowingTheToken() {
        TempStore temp;
        // Made before the sign-in, so that the lines written during it are among those searched
        // for the token and the password below.
        LogCapture log;
        QCOMPARE(login(server->adminLogin(), server->adminPassword()), QString());
        const QString token = SessionService::apiParam().dbToken;
        QVERIFY(!token.isEmpty());
        // The quote in the login was sent doubled and found exactly that user.
        QCOMPARE(SessionService::userId(), QStringLiteral("o'brien"));
        QCOMPARE(FirstFormNavigation::getFirstForm().formName, QStringLiteral("AdminReseller"));
        QCOMPARE(SessionService::apiParam().logLevel, 5);
        // The first import brought resellers and companies before login answered, the rest after.
        Store &store = LocalStoreService::get();
        QCOMPARE(store.collection<AdminCompany>().count(), cloudCount(QStringLiteral("admincompany")));
        QVERIFY(BackgroundWorker::waitForAll());
        QCOMPARE(store.collection<AdminUser>().count(), cloudCount(QStringLiteral("adminuser")));
        const QList<Synchronization> runs = waitForTask(SynchronizationLDAO::getList(0));
        QCOMPARE(runs.size(), 2);
        // The statuses are compared as text, so a failure prints their names.
        for (const Synchronization &run : runs)
            QCOMPARE(toString(run.status), toString(SynchronizationStatus::succeeded));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(token) && !line.contains(server->adminPassword()), qPrintable(line));

        // A second sign-in starts from a closed store and an empty token; with companies held
        // locally its import is not an initial one.
        QCOMPARE(login(server->adminLogin(), server->adminPassword()), QString());
        QVERIFY(SessionService::apiParam().dbToken != token);
        QVERIFY(BackgroundWorker::waitForAll());
        // Nothing changed in the cloud: the import by change found nothing and left no entry.
        const QList<Synchronization> after = waitForTask(SynchronizationLDAO::getList(0));
        // Still the two entries of the first sign-in: the second one added none.
        QCOMPARE(after.size(), 2);
        QCOMPARE(LocalStoreService::get().collection<AdminCompany>().count(),
                 cloudCount(QStringLiteral("admincompany")));
    }

    // The reset switch empties the store before the import: what only this store held is gone,
    // what the cloud holds is back.
    void signInWithReset() {
        TempStore temp;
        QCOMPARE(login(server->adminLogin(), server->adminPassword()), QString());
        QVERIFY(BackgroundWorker::waitForAll());
        // Put straight into the store with neither an externalIntId nor isToSynchronize set by the
        // test. The cloud has no copy under this name, so after the reset no import can bring it
        // back.
        AdminCompany localOnly;
        localOnly.name = QStringLiteral("Only here");
        LocalStoreService::get().collection<AdminCompany>().put(localOnly);
        QCOMPARE(login(server->adminLogin(), server->adminPassword(), true), QString());
        QVERIFY(BackgroundWorker::waitForAll());
        Store &store = LocalStoreService::get();
        QCOMPARE(store.collection<AdminCompany>().query().equal("name", QStringLiteral("Only here")).count(),
                 qint64(0));
        QCOMPARE(store.collection<AdminCompany>().count(), cloudCount(QStringLiteral("admincompany")));
        QCOMPARE(store.collection<AdminUser>().count(), cloudCount(QStringLiteral("adminuser")));
    }

    // A second sign-in while one runs is refused: it would close the store under the first.
    void secondSignInMeanwhileIsRefused() {
        TempStore temp;
        // The delay keeps the first sign-in waiting for the server while the second one is tried.
        QVERIFY(server->setFaults(QJsonObject{{QStringLiteral("delayMs"), 300}}));
        // A QCoro task starts running when it is called and goes on to its first suspension, so
        // isSigningIn is already true on the next line, before anything waits for the task. The
        // task is kept and waited for further down, where it must still succeed despite the
        // refused attempt.
        QCoro::Task<QString> first =
            SessionService::login(server->adminLogin(), server->adminPassword(), false);
        QVERIFY(SessionService::isSigningIn());
        QCOMPARE(login(server->adminLogin(), server->adminPassword()),
                 QStringLiteral("A sign-in is already running."));
        QCOMPARE(waitForTask(std::move(first)), QString());
        QVERIFY(!SessionService::isSigningIn());
    }

    void failures_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password")
            << QStringLiteral("o'brien") << QJsonObject() << QStringLiteral("Invalid user name or password");
        // Put into a quoted SQL condition as it is, this name would end the string and make the
        // condition true for every user. With its quotes doubled it is only a name that nobody
        // has, and the message is the same as for a wrong password.
        QTest::newRow("unknown user") << QStringLiteral("nobody' OR '1'='1") << QJsonObject()
                                      << QStringLiteral("Invalid user name or password");
        QTest::newRow("stopped") << QStringLiteral("o'brien")
                                 << QJsonObject{{QStringLiteral("stopped"), true}}
                                 << QStringLiteral("Server not available");
        // The status 403 alone is not reported as a stopped server: the body of the answer becomes
        // the message, just as it does for the 500 in the next row.
        QTest::newRow("403 without stopped")
            << QStringLiteral("o'brien")
            << QJsonObject{{QStringLiteral("fail"),
                            QJsonObject{{QStringLiteral("nth"), 1},
                                        {QStringLiteral("status"), 403},
                                        {QStringLiteral("body"), QStringLiteral("quota exceeded")},
                                        {QStringLiteral("target"), QStringLiteral("loginadmin")}}}}
            << QStringLiteral("quota exceeded");
        QTest::newRow("other status")
            << QStringLiteral("o'brien")
            << QJsonObject{{QStringLiteral("fail"),
                            QJsonObject{{QStringLiteral("nth"), 1},
                                        {QStringLiteral("status"), 500},
                                        {QStringLiteral("body"), QStringLiteral("database offline")},
                                        {QStringLiteral("target"), QStringLiteral("loginadmin")}}}}
            << QStringLiteral("database offline");
    }
    void failures() {
        QFETCH(QString, user);
        QFETCH(QJsonObject, faults);
        QFETCH(QString, expected);
        TempStore temp;
        QVERIFY(server->setFaults(faults));
        // The password is chosen by the row's tag. If that row is renamed here or in failures_data
        // but not in both, it signs in with the right password and no longer tests a wrong one.
        const QString password = QTest::currentDataTag() == QByteArray("wrong password")
                                     ? QStringLiteral("wrong")
                                     : server->adminPassword();
        QCOMPARE(login(user, password), expected);
        QVERIFY(SessionService::apiParam().dbToken.isEmpty());
        QVERIFY(!SessionService::currentUser());
    }

    void userMissingFromTheCloudList_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("expected");
        // The message shows the name as it was typed, with a single quote, although the request
        // carries it doubled.
        QTest::newRow("quote") << QStringLiteral("o'brien") << QStringLiteral("user 'o'brien' not found");
        // Only the fixed words are looked up: a caret in the name stays (the lookup cuts at one).
        QTest::newRow("caret") << QStringLiteral("ad^min") << QStringLiteral("user 'ad^min' not found");
    }
    void userMissingFromTheCloudList() {
        QFETCH(QString, user);
        QFETCH(QString, expected);
        TempStore temp;
        // Each row needs a server whose administrator has the row's name, so the shared one cannot
        // serve. The options are given by position, so a field added or moved in that struct
        // changes what these values mean.
        CloudServerProcess own(CloudServerProcess::Options{0, user, false, {}, {}, {}, {}});
        QVERIFY2(own.start(), qPrintable(own.lastError()));
        SessionService::setBaseUrl(own.baseUrl());
        // The sign-in succeeds but the user lookup answers an empty list.
        QVERIFY(own.setFaults(QJsonObject{
            {QStringLiteral("fail"), QJsonObject{{QStringLiteral("nth"), 1},
                                                 {QStringLiteral("status"), 200},
                                                 {QStringLiteral("body"), QStringLiteral("[]")},
                                                 {QStringLiteral("target"), QStringLiteral("adminuser")}}}}));
        // The result is kept and the base URL put back before the comparison: a failed QCOMPARE
        // returns at once and would leave the following tests pointed at a server that ends with
        // this function.
        const QString message = login(user, own.adminPassword());
        SessionService::setBaseUrl(server->baseUrl());
        QCOMPARE(message, expected);
        QVERIFY(SessionService::apiParam().dbToken.isEmpty());
    }

    void failedStepIsNamed() {
        TempStore temp;
        QVERIFY(server->setFaults(
            QJsonObject{{QStringLiteral("fail"),
                         QJsonObject{{QStringLiteral("nth"), 1},
                                     {QStringLiteral("status"), 500},
                                     {QStringLiteral("body"),
                                      QStringLiteral("Exception: lookup failed at orvane_api.Users")},
                                     {QStringLiteral("target"), QStringLiteral("adminuser")}}}}));
        // The message is the failed step, the server's text and the status. From "Exception:
        // lookup failed at orvane_api.Users" the leading "Exception: " and everything from "at" on
        // are dropped. The space before "at" stays, which is why two spaces stand before (500).
        QCOMPARE(login(server->adminLogin(), server->adminPassword()),
                 QStringLiteral("Cannot get the list of user: lookup failed  (500)"));
        // The server's text is not looked up, so nothing of it is cut.
        QVERIFY(server->setFaults(QJsonObject{
            {QStringLiteral("fail"), QJsonObject{{QStringLiteral("nth"), 1},
                                                 {QStringLiteral("status"), 500},
                                                 {QStringLiteral("body"), QStringLiteral("x^y¨z")},
                                                 {QStringLiteral("target"), QStringLiteral("adminuser")}}}}));
        QCOMPARE(login(server->adminLogin(), server->adminPassword()),
                 QStringLiteral("Cannot get the list of user: x^y¨z (500)"));
        // Failing after the sign-in keeps the token, as the session does not roll back.
        QVERIFY(!SessionService::apiParam().dbToken.isEmpty());
    }

    // The store is opened on a worker (its key asked for there), then held by this thread; a
    // store that cannot be opened is named as the step that failed, and none is held.
    void storeOpensOnAWorker() {
        TempStore temp;
        QThread *askedFrom = nullptr;
        // A key still held from an earlier sign-in would be used without a question to the
        // keyring, and askedFrom would stay null.
        StoreKey::forgetHeldKeys();
        StoreKey::setKeyring(StoreKey::Keyring{
            [&askedFrom](const QString &) {
                askedFrom = QThread::currentThread();
                return StoreKey::KeyringAnswer{StoreKey::KeyringAnswer::Status::notFound, {}, {}};
            },
            [](const QString &, const QByteArray &) { return QString(); }});
        const QString failure = login(server->adminLogin(), server->adminPassword());
        // The keyring is taken out before the first comparison, because its lambda refers to the
        // local askedFrom. A failed QCOMPARE would otherwise return and leave a keyring that
        // writes to a variable that is gone.
        StoreKey::setKeyring(std::nullopt);
        QCOMPARE(failure, QString());
        // Not null shows that the keyring was asked at all; not this thread shows that it was
        // asked on a worker.
        QVERIFY(askedFrom && askedFrom != QThread::currentThread());
        QVERIFY(LocalStoreService::isOpen());
        QVERIFY(LocalStoreService::get().collection<AdminReseller>().count() > 0);
        QVERIFY(BackgroundWorker::waitForAll());

        QTemporaryFile notADirectory;
        QVERIFY(notADirectory.open());
        // No directory can be created beneath a plain file, whatever rights the user running the
        // test has, so opening the store fails on every machine.
        const QString directory = notADirectory.fileName() + QStringLiteral("/profile");
        LocalStoreService::setDataDirectory(directory);
        QCOMPARE(login(server->adminLogin(), server->adminPassword()),
                 QStringLiteral("Cannot open database: Cannot open the local store \"DbAccess\" in %1: the "
                                "directory cannot be created")
                     .arg(directory));
        // A store was open from the first sign-in; after the failed one it must not be held any
        // longer.
        QVERIFY(!LocalStoreService::isOpen());
        LocalStoreService::setDataDirectory(temp.directory());
    }

    void noServer() {
        TempStore temp;
        // Port 1 on the local machine, where normally nothing listens, so the connection is
        // refused at once and the test needs neither a network nor a timeout.
        SessionService::setBaseUrl(QStringLiteral("http://127.0.0.1:1/"));
        QCOMPARE(login(server->adminLogin(), server->adminPassword()),
                 QStringLiteral("No internet connection"));
        SessionService::setBaseUrl(server->baseUrl());
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
