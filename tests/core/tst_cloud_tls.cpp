#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TaskFailure.h"
#include "TempStore.h"
#include "TestCertificates.h"
#include "TestProxy.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "cloud/CloudProxy.h"
#include "cloud/HttpConnectionPool.h"
#include "cloud/HttpExchange.h"
#include "cloud/NetworkAccess.h"
#include "local/ApiSettings.h"
#include "model/Setting.h"
#include "session/SessionService.h"
#include "store/LocalStoreService.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using Kind = TestCertificates::Kind;
Q_DECLARE_METATYPE(TestCertificates::Kind)

namespace {

QJsonObject misbehave(const char *kind) {
    return {{QStringLiteral("misbehave"),
             QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)},
                         {QStringLiteral("target"), QStringLiteral("admincompany")}}}};
}

// The text setting of the store that names further authorities.
void trustAuthorityFile(const QString &path) {
    Setting setting;
    setting.key = QLatin1String(ApiSettings::kCaFileKey);
    setting.valueString = path;
    LocalStoreService::get().collection<Setting>().put(setting);
}

// One exchange through the connection pool, run to its end.
std::unique_ptr<HttpExchange> exchange(const QByteArray &method, const QString &url) {
    auto call = std::make_unique<HttpExchange>(method, QUrl(url), QList<QPair<QByteArray, QByteArray>>{},
                                               QByteArray(), HttpExchange::Limits{});
    QSignalSpy ended(call.get(), &HttpExchange::ended);
    call->start();
    if (!ended.wait(10000))
        return nullptr;
    return call;
}
} // namespace

class TestCloudTls : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<CloudServerProcess> server; // HTTPS with the good certificate

    std::unique_ptr<CloudServerProcess> startServer(Kind kind) {
        CloudServerProcess::Options options;
        const TestCertificates::Files files = certificates->server(kind);
        options.tlsCertificate = files.certificate;
        options.tlsKey = files.key;
        options.authorityFile = certificates->authorityFile();
        auto started = std::make_unique<CloudServerProcess>(options);
        return started->start() ? std::move(started) : nullptr;
    }

    // The limits the store's settings ask for (its authority file among them), as a run reads them.
    static ApiLimits storeLimits() {
        return LocalStoreService::isOpen() ? ApiSettings::read(LocalStoreService::get()) : ApiLimits();
    }

    ApiParam apiParam(CloudServerProcess &cloud) {
        ApiParam param = SessionService::apiParam();
        param.baseUrl = cloud.baseUrl();
        param.dbToken = cloud.login();
        param.limits = storeLimits();
        return param;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        certificates = std::make_unique<TestCertificates>(dir.path());
        QVERIFY(certificates->ok());
        server = startServer(Kind::good);
        QVERIFY(server);
        QVERIFY(server->baseUrl().startsWith(QLatin1String("https://")));
    }
    void init() { HttpConnectionPool::closeAll(); }

    // The cloud's certificate is checked: signed by an authority this computer trusts (the
    // system's, or those of the setting), for the name called, and valid today.
    // A refusal says what was wrong with the certificate and, for an authority this computer does
    // not know, how to trust a company's own.
    void serverCertificates_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("shown");
        const QString untrusted = QStringLiteral(
            "The server's certificate is not signed by an authority this computer trusts. If your company "
            "uses its own authority, give its certificate with --ca-file or the setting api_ca_file.");
        QTest::newRow("good") << Kind::good << true << QString() << QString();
        QTest::newRow("good, authority unknown")
            << Kind::good << false << QStringLiteral("issuer") << untrusted;
        QTest::newRow("wrong host") << Kind::wrongHost << true << QStringLiteral("host name did not match")
                                    << QStringLiteral("The server's certificate is made out for another name "
                                                      "than 127.0.0.1.");
        QTest::newRow("expired") << Kind::expired << true << QStringLiteral("expired")
                                 << QStringLiteral(
                                        "The server's certificate has expired or is not valid yet. "
                                        "Check the date of this computer, or ask the server's "
                                        "administrator for a new one.");
        QTest::newRow("another authority")
            << Kind::untrusted << true << QStringLiteral("issuer") << untrusted;
    }
    void serverCertificates() {
        QFETCH(Kind, kind);
        QFETCH(bool, trusted);
        QFETCH(QString, logged);
        QFETCH(QString, shown);
        std::unique_ptr<CloudServerProcess> cloud = kind == Kind::good ? nullptr : startServer(kind);
        CloudServerProcess &peer = cloud ? *cloud : *server;
        const ApiParam param = apiParam(*server); // a token from the good cloud: every one shares the seed
        TempStore temp;
        if (trusted)
            trustAuthorityFile(certificates->authorityFile());
        ApiParam call = param;
        call.limits = storeLimits();
        call.baseUrl = peer.baseUrl();
        if (kind != Kind::good)
            call.dbToken = peer.login();
        LogCapture log;
        const std::optional<QString> failure = failureOf(AdminCompanyDAO::getList(call));
        QCOMPARE(failure.value_or(QString()), shown);
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
    }

    // A file that holds no authority stops every HTTPS call instead of trusting something else.
    void unreadableAuthorityFile() {
        TempStore temp;
        trustAuthorityFile(dir.filePath(QStringLiteral("empty.pem")));
        const std::optional<QString> failure = failureOf(AdminCompanyDAO::getList(apiParam(*server)));
        QVERIFY(failure);
        QVERIFY2(
            failure->startsWith(QLatin1String("No certificate authority could be read from the file: ")) &&
                failure->endsWith(QLatin1String("empty.pem")),
            qPrintable(*failure));
    }

    // A body that runs until the end of the connection is whole only when TLS says the end was
    // meant; a bare cut could be anyone's.
    void bodiesEndedByTheConnection_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("complete");
        QTest::newRow("close alert") << QStringLiteral("untilClose") << true;
        QTest::newRow("cut without the alert") << QStringLiteral("untilCut") << false;
    }
    void bodiesEndedByTheConnection() {
        QFETCH(QString, kind);
        QFETCH(bool, complete);
        TempStore temp;
        trustAuthorityFile(certificates->authorityFile());
        QVERIFY(server->setFaults({{QStringLiteral("reset"), true}}));
        QVERIFY(server->setFaults(misbehave(kind.toLatin1().constData())));
        LogCapture log;
        const std::optional<QString> failure = failureOf(AdminCompanyDAO::getList(apiParam(*server)));
        QVERIFY(server->setFaults({{QStringLiteral("reset"), true}}));
        QCOMPARE(!failure, complete);
        if (!complete)
            QVERIFY2(log.contains(QStringLiteral("without its close alert")),
                     qPrintable(log.lines().join(u'\n')));
    }

    // Through a company proxy's CONNECT tunnel (asking for a password), TLS runs end to end with
    // the cloud's own name.
    void throughAProxyTunnel() {
        TempStore temp;
        trustAuthorityFile(certificates->authorityFile());
        const QUrl cloud(server->baseUrl());
        TestProxy proxy(QHostAddress::LocalHost, quint16(cloud.port()));
        proxy.requireCredentials("ann:s3cret");
        QVERIFY(proxy.start());
        qputenv("https_proxy", proxy.url());
        qputenv("no_proxy", "");
        CloudProxy::setCredentials({QStringLiteral("ann"), QStringLiteral("s3cret")});
        ApiParam remote = apiParam(*server);
        // A name only the proxy can reach; the certificate holds it.
        remote.baseUrl = QStringLiteral("https://cloud.example.test:") + QString::number(cloud.port()) + u'/';
        const std::optional<QString> failure = failureOf(AdminCompanyDAO::getList(remote));
        qunsetenv("https_proxy");
        qunsetenv("no_proxy");
        CloudProxy::setCredentials({});
        QCOMPARE(failure.value_or(QString()), QString());
        QCOMPARE(proxy.tunnels(), 1);
    }

    // Calls of one thread to one cloud share a connection; one the server closed meanwhile is
    // replaced for a read, and never silently for a write.
    void keptConnections() {
        const QString url = server->baseUrl() + QStringLiteral("version");
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        QVERIFY(tls.addCaCertificates(certificates->authorityFile()));
        QSslConfiguration::setDefaultConfiguration(tls);
        const auto first = exchange("GET", url);
        QVERIFY(first);
        QCOMPARE(first->outcome(), HttpExchange::Outcome::complete);
        QVERIFY(!first->reusedConnection());
        QCOMPARE(HttpConnectionPool::idleCount(), 1);
        const auto second = exchange("GET", url);
        QVERIFY(second);
        QCOMPARE(second->outcome(), HttpExchange::Outcome::complete);
        QVERIFY(second->reusedConnection());
        QCOMPARE(HttpConnectionPool::idleCount(), 1);
        HttpConnectionPool::closeAll();
        QCOMPARE(HttpConnectionPool::idleCount(), 0);
    }

    void staleConnection_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("sentAgain");
        QTest::newRow("read") << QByteArray("GET") << true;
        QTest::newRow("write") << QByteArray("POST") << false;
    }
    void staleConnection() {
        QFETCH(QByteArray, method);
        QFETCH(bool, sentAgain);
        // A peer that answers the first request of each connection and closes it on the second,
        // unanswered: what a server does when its idle time ends just as a request arrives.
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        int requests = 0;
        connect(&peer, &QTcpServer::newConnection, &peer, [&] {
            QTcpSocket *socket = peer.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&requests, socket] {
                const QByteArray head = socket->readAll();
                ++requests;
                if (socket->property("answered").toBool()) {
                    socket->abort();
                    return;
                }
                socket->setProperty("answered", true);
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            });
        });
        TempStore temp;
        const QString url = QStringLiteral("http://127.0.0.1:") + QString::number(peer.serverPort()) + u'/';
        HttpRequest request;
        request.url = QUrl(url);
        QCOMPARE(waitForTask(NetworkAccess::send(request)).body, QByteArray("ok"));
        QCOMPARE(HttpConnectionPool::idleCount(), 1);
        request.method = method;
        const std::optional<QString> failure = failureOf(NetworkAccess::send(request));
        QCOMPARE(!failure, sentAgain);
        QCOMPARE(requests, sentAgain ? 3 : 2);
    }
};

QTEST_GUILESS_MAIN(TestCloudTls)
#include "tst_cloud_tls.moc"
