/*
 * Drives the cloud client against a real server process and checks what callers get back: results,
 * error texts, log lines and time-outs. One server serves the whole run. Before each data row the
 * session is pointed at it again with a new token, no faults and default limits. A test then
 * usually prepares a fault or a stored limit, starts a log capture, makes one call and compares
 * both the failure text and the captured log. Stored limits count only once they have been read
 * into the session, and faults must be set before the call they are meant to hit.
 */
#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TaskFailure.h"
#include "TempStore.h"
#include "TestProxy.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "cloud/CloudProxy.h"
#include "cloud/InternetService.h"
#include "cloud/NetworkAccess.h"
#include "cloud/TableLastSyncDAO.h"
#include "local/ApiSettings.h"
#include "local/SettingsService.h"
#include "session/SessionService.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

namespace {

// Describes a fault that answers request number 1 to the target with the given status and body. It
// only builds the description: nothing happens until it is passed to setFaults, which must come
// directly before the call under test, or another request to the same target would use it up.
QJsonObject failOnce(int status, const QString &body,
                     const QString &target = QStringLiteral("admincompany")) {
    return {{QStringLiteral("fail"), QJsonObject{{QStringLiteral("nth"), 1},
                                                 {QStringLiteral("status"), status},
                                                 {QStringLiteral("body"), body},
                                                 {QStringLiteral("target"), target}}}};
}
} // namespace

// The private slots are the tests, and a slot ending in _data fills the rows for the slot of the
// same name. Members above the slots section are plain helpers that QtTest does not run by itself.
class TestCloudProtocol : public QObject {
    Q_OBJECT

    CloudServerProcess server;

    // Brings the shared session back to a known state. Tests may leave faults behind, such as the
    // 4600 ms delay at the end of availabilityProbe, and the reset here keeps them from reaching
    // the next test. A failing check only leaves this helper, but QtTest then skips the test that
    // init was preparing.
    void useServer() {
        SessionService::setBaseUrl(server.baseUrl());
        SessionService::apiParam().dbToken = server.login();
        QVERIFY(!SessionService::apiParam().dbToken.isEmpty());
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        // Undoes limits that an earlier test loaded with useSettings. Without this, a 300 ms
        // time-out would go on applying to unrelated tests.
        SessionService::apiParam().limits = ApiLimits();
    }

    // The session's calls keep to the limits the store's settings ask for, as after a sign-in.
    static void useSettings(TempStore &temp) {
        // The limits are read once, at this moment. A setting saved afterwards has no effect on
        // the session until this is called again, which is why brokenAnswers calls it twice.
        SessionService::apiParam().limits = ApiSettings::read(temp.store());
    }

private slots:
    // Runs once before all tests. If the server does not start, QtTest runs none of them and
    // reports the server's own error text.
    void initTestCase() { QVERIFY2(server.start(), qPrintable(server.lastError())); }
    // QtTest calls this before each data row, not just before each test function, so rows cannot
    // influence each other through faults or limits.
    void init() { useServer(); }

    // The functions under test are called here, while the rows are being built. The test itself
    // only compares two finished strings.
    void queryAndFilters_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Version 0 is a real version and still yields a parameter; only nullopt means that there
        // is none. When both are given, the filter is dropped instead of being combined.
        QTest::newRow("version wins over filter")
            << BaseDAO::getQuery(0, QStringLiteral("[SQLID] > 1")) << QStringLiteral("?ctversion=0");
        QTest::newRow("nothing") << BaseDAO::getQuery(std::nullopt, QString()) << QString();
        // The characters that structure a query have to be encoded, or the server would see
        // several parameters or a cut one: "&" becomes %26, "=" %3D, "+" %2B and "#" %23. The "é"
        // goes out as its two UTF-8 bytes, %C3%A9.
        QTest::newRow("filter is one encoded value")
            << BaseDAO::getQuery(std::nullopt, QStringLiteral("[a] = 'x&y=z+1#2 é'"))
            << QStringLiteral("?where=%5Ba%5D%20%3D%20%27x%26y%3Dz%2B1%232%20%C3%A9%27");
        // An empty side gives the other side back unchanged, so callers can chain optional
        // conditions without producing a dangling AND.
        QTest::newRow("and, left empty")
            << BaseDAO::filterAnd(QString(), QStringLiteral("(b)")) << QStringLiteral("(b)");
        QTest::newRow("and, right empty")
            << BaseDAO::filterAnd(QStringLiteral("a"), QString()) << QStringLiteral("a");
        QTest::newRow("and") << BaseDAO::filterAnd(QStringLiteral("a"), QStringLiteral("b"))
                             << QStringLiteral("a AND b");
        QTest::newRow("parenthesis of nothing") << BaseDAO::filterParenthesis(QString()) << QString();
        QTest::newRow("parenthesis") << BaseDAO::filterParenthesis(QStringLiteral("a"))
                                     << QStringLiteral("(a)");
        // With no date there is no lower bound, yet the result is still a usable condition. It
        // leaves out records whose Modified is null.
        QTest::newRow("absent date") << BaseDAO::filterModDateGT(DateTime())
                                     << QStringLiteral(" [Modified] IS NOT NULL ");
        // The date is written with three digits of milliseconds, even when they are zero, and the
        // condition carries a blank on either side.
        QTest::newRow("date") << BaseDAO::filterModDateGT(
                                     DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0))))
                              << QStringLiteral(" [Modified] > '2024-05-01T10:00:00.000' ");
        // The value holds three quotes and each is doubled: one becomes two after the "o", two
        // become four at the end. The closing quote of the constant then makes five in a row.
        QTest::newRow("quotes doubled")
            << BaseDAO::filterEqual(QStringLiteral("login"), QStringLiteral("o'brien''"))
            << QStringLiteral("[login] = 'o''brien'''''");
        // Three key builders share this row, joined by blanks, so a change to any of the prefixes
        // shows up here.
        QTest::newRow("keys")
            << BaseDAO::keyLastChangeTrackingVersion(QStringLiteral("admincompany")) + QLatin1Char(' ') +
                   BaseDAO::keyLastModDate(QStringLiteral("adminuser")) + QLatin1Char(' ') +
                   BaseDAO::keyIsInitialImport(QStringLiteral("admindevice"))
            << QStringLiteral(
                   "last_ct_version_admincompany last_mod_date_adminuser is_initial_import_admindevice");
    }
    void queryAndFilters() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void cleanedMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A text that consists of nothing but the prefix ends up empty, so callers must cope with
        // an empty message.
        QTest::newRow("prefix only") << QStringLiteral("Exception:") << QString();
        // Repeated prefixes are all removed and the text is cut where "at orvane_api" starts. The
        // blank before the cut stays, which explains the two blanks in "boom  (500)" in
        // errorAnswers_data.
        QTest::newRow("prefix twice and trace")
            << QStringLiteral("Exception: Exception: boom at orvane_api.X.y()") << QStringLiteral("boom ");
        // The input holds a slash and an "n", not an escape sequence, and that pair turns into a
        // line feed. The enclosing quotes go as well.
        QTest::newRow("line breaks and quotes")
            << QStringLiteral("\"one/ntwo\"") << QStringLiteral("one\ntwo");
        // Only one quote is taken from each end, so a text that was itself quoted keeps its inner
        // pair.
        QTest::newRow("one quote each side only") << QStringLiteral("\"\"x\"\"") << QStringLiteral("\"x\"");
        QTest::newRow("plain") << QStringLiteral("plain text") << QStringLiteral("plain text");
    }
    void cleanedMessages() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(InternetService::_cleanExceptionMessage(text), expected);
    }

    // The rows decode the same five bytes, "caf" followed by C3 A9, and differ only in the content
    // type. This shows that the header alone decides how the body is read.
    void bodyCharsets_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected");
        const QString e = QString(QChar(0xe9));
        QTest::newRow("utf-8") << QByteArray("text/plain; charset=UTF-8") << QStringLiteral("caf") + e;
        // Without a charset each byte becomes one character, so C3 A9 turns into two characters
        // instead of "é".
        QTest::newRow("none named: latin-1") << QByteArray("text/plain") << QStringLiteral("caf\u00c3\u00a9");
        // The charset name is also recognised when it stands in quotes.
        QTest::newRow("latin-1") << QByteArray("text/plain; charset=\"ISO-8859-1\"")
                                 << QStringLiteral("caf\u00c3\u00a9");
        // A charset the decoder does not handle is read as ASCII. Both bytes of the "é" lie above
        // 127, and each becomes a replacement character, hence two of them.
        QTest::newRow("other: ascii") << QByteArray("text/plain; charset=koi8-r")
                                      << QStringLiteral("caf") + QString(2, QChar::ReplacementCharacter);
    }
    void bodyCharsets() {
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        QCOMPARE(InternetService::decodeBody(QStringLiteral("caf\u00e9").toUtf8(), contentType), expected);
    }

    // The texts the screens and the journal show for the answers of a real server.
    void errorAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // A 400 gets a leading phrase and no status number, a 401 passes the body through as it
        // is, and the 500 and 404 rows below append the number in brackets.
        QTest::newRow("400") << 400 << QStringLiteral("Unknown column [x]")
                             << QStringLiteral("Bad request: Unknown column [x]");
        QTest::newRow("401") << 401 << QStringLiteral("Invalid token") << QStringLiteral("Invalid token");
        // The body of a 403 is thrown away in favour of a fixed text, so nothing the server says
        // there reaches the user.
        QTest::newRow("403, whatever the body")
            << 403 << QStringLiteral("nope") << QStringLiteral("Server is not responding. Try again later.");
        QTest::newRow("500, prefix and trace cut")
            << 500 << QStringLiteral("Exception: boom at orvane_api.Company.List() line 3")
            << QStringLiteral("boom  (500)");
        QTest::newRow("404, quoted body")
            << 404 << QStringLiteral("\"not here\"") << QStringLiteral("not here (404)");
        // The status is fine, but sqlId is a string where a number is needed, so decoding fails.
        // The expected text stays empty because the test checks this row differently.
        QTest::newRow("200 with a body that is not records")
            << 200 << QStringLiteral("[{\"sqlId\": \"x\"}]") << QString();
    }
    void errorAnswers() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QVERIFY(server.setFaults(failOnce(status, body)));
        // The capture has to exist before the call, since the log lines checked below are written
        // while the call runs.
        LogCapture log;
        const std::optional<QString> failure =
            failureOf(AdminCompanyDAO::getList(SessionService::apiParam()));
        QVERIFY(failure);
        if (status != 200)
            QCOMPARE(*failure, expected);
        else
            QVERIFY2(failure->contains(QLatin1String("sqlId")),
                     qPrintable(*failure)); // the decoder's own text
        // A failed call must leave exactly one exception line, which starts with the full address
        // and ends with the time taken. A second line would mean that the same failure was logged
        // at two levels.
        const QStringList exceptions = log.linesStartingWith(QStringLiteral("EXC:") + server.baseUrl() +
                                                             QStringLiteral("admincompany => "));
        QCOMPARE(exceptions.size(), 1);
        QVERIFY2(exceptions.first().endsWith(QLatin1String(" ms")), qPrintable(exceptions.first()));
        // The status line is expected for failed answers too, so the journal shows what the server
        // said beside what the user was told.
        QVERIFY(log.contains(QStringLiteral("INF:Status=") + QString::number(status) + QStringLiteral(" (")));
    }

    void missingTokenIsTheServersText() {
        // This is a copy, so clearing the token here leaves the session's own token intact.
        ApiParam apiParam = SessionService::apiParam();
        apiParam.dbToken.clear();
        QCOMPARE(failureOf(AdminCompanyDAO::getList(apiParam)),
                 QStringLiteral("Invalid or expired session token"));
    }

    // Covers two ways to lose the connection, during an answer and before any connection exists.
    // Both must end in the same text for the user.
    void connectionFailures() {
        // The answer breaks off in the middle of its body.
        QVERIFY(server.setFaults({{QStringLiteral("drop"), QJsonObject{{QStringLiteral("nth"), 1},
                                                                       {QStringLiteral("target"),
                                                                        QStringLiteral("admincompany")}}}}));
        QCOMPARE(failureOf(AdminCompanyDAO::getList(SessionService::apiParam())), kConnectionMessage);

        // Nobody listens any more.
        CloudServerProcess gone;
        // The second server is started only to obtain an address that was really in use. Its
        // address is read while it runs, and after stop() the port has no listener.
        QVERIFY(gone.start());
        ApiParam apiParam = SessionService::apiParam();
        apiParam.baseUrl = gone.baseUrl();
        gone.stop();
        LogCapture log;
        QCOMPARE(failureOf(AdminCompanyDAO::getList(apiParam)), kConnectionMessage);
        // The probe reports an unreachable server as false and does not throw, unlike the list
        // call above.
        QVERIFY(!waitForTask(InternetService::isApiAvailable(apiParam)));
        QVERIFY(log.contains(QStringLiteral("API not available: ")));
    }

    // A peer that takes the connection and never begins TLS holds no call past the connect
    // time-out, whatever the silence allowed later.
    void stalledHandshakeHitsTheConnectTimeout() {
        TempStore temp;
        // The two limits are far apart on purpose. A call that ended through the 20000 ms of
        // allowed silence would take much longer and would not log the 300 ms text checked below.
        SettingsService::saveSettingSync(QLatin1String(ApiSettings::kConnectTimeoutKey), 300);
        SettingsService::saveSettingSync(QLatin1String(ApiSettings::kTransferTimeoutKey), 20000);
        useSettings(temp);
        // The system completes TCP connections for a listening socket even though nobody accepts
        // them here. The client is therefore connected at TCP level but gets no reply to its TLS
        // greeting, so the connect limit has to cover the handshake as well. The address must be
        // https for that stage to exist.
        QTcpServer mute;
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        ApiParam apiParam = SessionService::apiParam();
        apiParam.baseUrl = QStringLiteral("https://127.0.0.1:") + QString::number(mute.serverPort()) + u'/';
        LogCapture log;
        QCOMPARE(failureOf(AdminCompanyDAO::getList(apiParam)), kConnectionMessage);
        QVERIFY2(log.contains(QStringLiteral("not connected within 300 ms")),
                 qPrintable(log.lines().join(u'\n')));
    }

    void silentServerHitsTheTransferTimeout() {
        TempStore temp;
        // The limit of 300 ms is a tenth of the 3000 ms delay set below, so the call gives up long
        // before the answer is due.
        SettingsService::saveSettingSync(QLatin1String(ApiSettings::kTransferTimeoutKey), 300);
        useSettings(temp);
        QVERIFY(server.setFaults({{QStringLiteral("delayMs"), 3000}}));
        // Without the time-out the list would arrive after the delay.
        QCOMPARE(failureOf(AdminCompanyDAO::getList(SessionService::apiParam())), kConnectionMessage);
    }

    // An answer that never ends, that drips, that breaks off, that points elsewhere or that is
    // no JSON fails the call with the user's text within the limits, and the log says what
    // happened.
    void brokenAnswers_data() {
        // An empty setting means that the row runs with default limits and its value is ignored.
        // An empty message means that the text is not compared, only that the call failed.
        QTest::addColumn<QJsonObject>("faults");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        // Unlike failOnce, this fault names no request number. brokenAnswers resets the faults
        // before it repeats the call.
        const auto misbehave = [](const char *kind) {
            return QJsonObject{{QStringLiteral("misbehave"),
                                QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)},
                                            {QStringLiteral("target"), QStringLiteral("admincompany")}}}};
        };
        // 1 << 20 is 1048576, the number both expected texts must show. This body announces no
        // size, so it can only be stopped by counting the bytes as they arrive.
        QTest::newRow("endless body")
            << misbehave("endless") << QString(QLatin1String(ApiSettings::kMaxAnswerBytesKey)) << (1 << 20)
            << QStringLiteral("The answer of the server is larger than the limit of 1048576 bytes")
            << QStringLiteral("WRN:answer stopped: more than 1048576 bytes");
        // Lists come chunked; a fixed answer announces its length, refused before its body is read.
        QTest::newRow("announced too large")
            << failOnce(200, QStringLiteral("[]")) << QString(QLatin1String(ApiSettings::kMaxAnswerBytesKey))
            << 1 << QStringLiteral("The answer of the server is larger than the limit of 1 bytes")
            << QStringLiteral("WRN:answer stopped: announced 2 bytes");
        // Data keeps trickling in, so a limit on silence would not end this call. The deadline for
        // the whole answer does, after 1500 ms.
        QTest::newRow("dripping body")
            << misbehave("drip") << QString(QLatin1String(ApiSettings::kDeadlineKey)) << 1500
            << kConnectionMessage << QStringLiteral("no complete answer within 1500 ms");
        QTest::newRow("cut in the middle")
            << QJsonObject{{QStringLiteral("drop"),
                            QJsonObject{{QStringLiteral("target"), QStringLiteral("admincompany")}}}}
            << QString() << 0 << kConnectionMessage << QStringLiteral(" => answer cut after ");
        // The fault sends a 301 without a target address, so the log shows an empty one between
        // the quotes. The redirect is not followed but treated like any other error answer: body
        // plus status.
        QTest::newRow("redirect") << failOnce(301, QStringLiteral("moved")) << QString() << 0
                                  << QStringLiteral("moved (301)")
                                  << QStringLiteral("WRN:redirect 301 to '' not followed");
        // The second object lacks the colon after its key. The log must give the byte position,
        // while the user's text is left open because it comes from the decoder.
        QTest::newRow("not JSON") << failOnce(200, QStringLiteral("[{\"sqlId\": 1}, {\"sqlId\" 2}]"))
                                  << QString() << 0 << QString() << QStringLiteral(" at byte ");
    }
    void brokenAnswers() {
        QFETCH(QJsonObject, faults);
        QFETCH(QString, setting);
        QFETCH(int, value);
        QFETCH(QString, message);
        QFETCH(QString, logged);
        // Each row gets its own store, so a limit saved for one row is gone in the next.
        TempStore temp;
        if (!setting.isEmpty())
            SettingsService::saveSettingSync(setting, value);
        // Comes after the save, because the limits are copied into the session at this point.
        useSettings(temp);
        if (!faults.isEmpty())
            QVERIFY(server.setFaults(faults));
        LogCapture log;
        const std::optional<QString> failure =
            failureOf(AdminCompanyDAO::getList(SessionService::apiParam()));
        QVERIFY(failure);
        if (!message.isEmpty())
            QCOMPARE(*failure, message);
        // On a mismatch the whole captured log is printed, which shows what the client really
        // reported.
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
        // The same call goes through once the cloud behaves (and the limits are the defaults).
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        // A stored 0 stands for the default and is not taken literally: with a literal limit of 0
        // bytes the repeated call below could not succeed.
        if (!setting.isEmpty())
            SettingsService::saveSettingSync(setting, 0);
        useSettings(temp);
        QVERIFY(!failureOf(AdminCompanyDAO::getList(SessionService::apiParam())));
    }

    // What is never sent: a password or token in clear text to another computer, a request line
    // that a control character could split.
    void refusedRequests_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("allowInsecure");
        QTest::addColumn<bool>("refused");
        const QByteArray fine = "token";
        QTest::newRow("https elsewhere") << "https://cloud.example.test/x" << fine << false << false;
        // Plain http is accepted for this computer itself, whether written as an IPv4 address, as
        // localhost or as an IPv6 address.
        QTest::newRow("http here") << "http://127.0.0.1:1/x" << fine << false << false;
        QTest::newRow("http localhost") << "http://localhost:1/x" << fine << false << false;
        QTest::newRow("http ::1") << "http://[::1]:1/x" << fine << false << false;
        // The same remote address is refused or accepted depending on allowInsecureHttp alone, as
        // the next row shows.
        QTest::newRow("http elsewhere") << "http://cloud.example.test/x" << fine << false << true;
        QTest::newRow("http elsewhere, allowed") << "http://cloud.example.test/x" << fine << true << false;
        // The permission covers http only. Another scheme is refused even with it, and even for
        // this computer.
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << fine << true << true;
        QTest::newRow("CR LF in a value")
            << "http://127.0.0.1:1/x" << QByteArray("tok\r\nX-Injected: yes") << false << true;
        QTest::newRow("LF alone") << "http://127.0.0.1:1/x" << QByteArray("tok\nX: y") << false << true;
        // The length must be given, since the constructor would otherwise stop at the NUL and the
        // row would test a harmless "tok". The five bytes are t, o, k, NUL and x.
        QTest::newRow("NUL") << "http://127.0.0.1:1/x" << QByteArray("tok\0x", 5) << false << true;
        QTest::newRow("DEL") << "http://127.0.0.1:1/x" << QByteArray("tok\x7f") << false << true;
        // Tab is the one control character among these rows that a header value may contain.
        QTest::newRow("tab") << "http://127.0.0.1:1/x" << QByteArray("a\tb") << false << false;
    }
    void refusedRequests() {
        QFETCH(QString, url);
        QFETCH(QByteArray, header);
        QFETCH(bool, allowInsecure);
        QFETCH(bool, refused);
        // The check is called by itself and not as part of a send, so the hosts in the rows need
        // not exist.
        HttpRequest request;
        request.limits.allowInsecureHttp = allowInsecure;
        request.url = QUrl(url);
        request.headers = {{"dbToken", header}};
        bool thrown = false;
        try {
            NetworkAccess::checkRequest(request);
        } catch (const Failure &failure) {
            // Each header value but "a\tb" contains "tok", so a refusal that quoted the value
            // would be caught here. The comparison is case-sensitive, so a message may still name
            // the header dbToken.
            thrown = true;
            QVERIFY(!failure.message().contains(QLatin1String("tok")));
        }
        QCOMPARE(thrown, refused);
        // A header name is a token: no separator, no control character.
        request.url = QUrl(QStringLiteral("http://127.0.0.1:1/x"));
        // The address was set back to an acceptable one first. Otherwise the ftp row would throw
        // for its scheme and say nothing about the header name.
        request.headers = {{"X-A\r\nX-B", "v"}};
        QVERIFY_THROWS_EXCEPTION(Failure, NetworkAccess::checkRequest(request));
    }

    // A company proxy between here and a remote cloud, from the environment: open, asking for a
    // password (407) with none, a wrong one or the right one; for https:// through a CONNECT
    // tunnel (which this test's plain cloud then cannot answer with TLS).
    void proxies_data() {
        // An empty message means that the call must succeed. The last column counts the CONNECT
        // tunnels the proxy opened, which stays 0 for plain http because those requests are
        // forwarded instead.
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QByteArray>("required");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("tunnels");
        const QString asks = QStringLiteral("The proxy server asks for a user name and password.");
        const QString http = QStringLiteral("http"), https = QStringLiteral("https");
        const QByteArray wanted = "ann:s3cret";
        QTest::newRow("open") << http << QByteArray() << QString() << QString() << 0;
        QTest::newRow("password asked, none given") << http << wanted << QString() << asks << 0;
        QTest::newRow("password asked, a wrong one given")
            << http << wanted << QStringLiteral("ann:wrong") << asks << 0;
        QTest::newRow("password asked and given")
            << http << wanted << QStringLiteral("ann:s3cret") << QString() << 0;
        // The proxy refuses before it opens a tunnel, so the count stays 0 and the user gets the
        // same request for a password as with plain http.
        QTest::newRow("tunnel, password asked, none given") << https << wanted << QString() << asks << 0;
        // The tunnel opens, hence the 1, and then the TLS handshake fails against a cloud that
        // speaks plain http. The failure is therefore a connection failure and not one of the
        // proxy.
        QTest::newRow("tunnel, password asked and given")
            << https << wanted << QStringLiteral("ann:s3cret") << kConnectionMessage << 1;
    }
    void proxies() {
        QFETCH(QString, scheme);
        QFETCH(QByteArray, required);
        QFETCH(QString, given);
        QFETCH(QString, message);
        QFETCH(int, tunnels);
        TempStore temp;
        const QUrl cloud(server.baseUrl());
        // The proxy is given the local cloud's address as its destination, so a request for the
        // made-up name still ends at a server that can answer it.
        TestProxy proxy(QHostAddress::LocalHost, quint16(cloud.port()));
        proxy.requireCredentials(required);
        QVERIFY(proxy.start());
        qputenv("http_proxy", proxy.url());
        qputenv("https_proxy", proxy.url());
        // Set to empty so that a list already present on the machine cannot turn the call into a
        // direct one.
        qputenv("no_proxy", "");
        // Splits at the first colon: "ann:s3cret" gives "ann" and "s3cret", and a password with
        // further colons would stay whole. An empty text gives an empty name and password.
        CloudProxy::setCredentials({given.section(u':', 0, 0), given.section(u':', 1)});
        ApiParam remote = SessionService::apiParam();
        // Without this the http rows would be refused before any connection, as the "http
        // elsewhere" row of refusedRequests shows.
        remote.limits.allowInsecureHttp = true;
        // A made-up remote name: only the proxy can reach it, and it sends it to our cloud.
        remote.baseUrl = scheme + QStringLiteral("://cloud.example.test:") + QString::number(cloud.port()) +
                         QLatin1Char('/');
        const std::optional<QString> failure = failureOf(AdminCompanyDAO::getList(remote));
        // The environment belongs to the whole process and a failing QCOMPARE leaves the function
        // at once. The clean-up therefore comes before the first comparison, or later tests would
        // run through a dead proxy.
        qunsetenv("http_proxy");
        qunsetenv("https_proxy");
        qunsetenv("no_proxy");
        // Read before the credentials are cleared, so the answer still belongs to the call just
        // made.
        const bool asked = CloudProxy::credentialsAsked();
        CloudProxy::setCredentials({});
        QCOMPARE(failure.value_or(QString()), message);
        // The flag tells of a demand left unmet, not of any demand. With a wrong password the
        // message mentions the proxy and the flag is set; with the right one the message is empty
        // and the flag must be false, although the proxy required a password.
        QCOMPARE(asked, !required.isEmpty() && message.contains(QLatin1String("proxy")));
        QCOMPARE(proxy.tunnels(), tunnels);
        if (message.isEmpty())
            QVERIFY(proxy.forwarded() > 0);
        // This computer's own cloud is never asked through the proxy.
        QVERIFY(!failureOf(AdminCompanyDAO::getList(SessionService::apiParam())));
    }

    // no_proxy as curl reads it, applied by the client itself.
    void noProxyList_data() {
        QTest::addColumn<QString>("noProxy");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("direct");
        const QString cloud = QStringLiteral("https://cloud.example.test/api/");
        QTest::newRow("empty") << QString() << cloud << false;
        QTest::newRow("the name") << QStringLiteral("cloud.example.test") << cloud << true;
        QTest::newRow("another case") << QStringLiteral("Cloud.Example.TEST") << cloud << true;
        QTest::newRow("a domain above") << QStringLiteral("example.test") << cloud << true;
        QTest::newRow("leading dot") << QStringLiteral(".example.test") << cloud << true;
        QTest::newRow("leading dot, the domain itself")
            << QStringLiteral(".example.test") << QStringLiteral("http://example.test/") << true;
        // Entries match whole parts of a name. "ample.test" is a textual ending of
        // "cloud.example.test" but does not begin at a dot, so it does not count.
        QTest::newRow("only a tail of the name") << QStringLiteral("ample.test") << cloud << false;
        // An entry covers the names below it, not those above.
        QTest::newRow("a name below") << QStringLiteral("x.cloud.example.test") << cloud << false;
        // Blanks around the entries are ignored, so both "other.test " and the entry after the
        // comma are read properly.
        QTest::newRow("in a list") << QStringLiteral("intranet, other.test ,example.test") << cloud << true;
        QTest::newRow("star") << QStringLiteral("*") << cloud << true;
        // The address names no port, so the default of its scheme, 443 for https, is what the
        // entry is compared with.
        QTest::newRow("its port") << QStringLiteral("cloud.example.test:443") << cloud << true;
        QTest::newRow("another port") << QStringLiteral("cloud.example.test:8443") << cloud << false;
        QTest::newRow("an address") << QStringLiteral("10.1.2.3") << QStringLiteral("http://10.1.2.3:81/")
                                    << true;
        // The brackets keep the colons of the address apart from the one before the port.
        QTest::newRow("an IPv6 address")
            << QStringLiteral("[fd00::1]:81") << QStringLiteral("http://[fd00::1]:81/") << true;
    }
    void noProxyList() {
        QFETCH(QString, noProxy);
        QFETCH(QString, url);
        QFETCH(bool, direct);
        // The matching rule is checked alone first, then through forUrl, which takes the list from
        // the environment. A failure here points at the rule, a later one at the reading of the
        // variables.
        QCOMPARE(CloudProxy::bypasses(noProxy, QUrl(url)), direct);
        // The environment's list, in either case, decides the proxy of a call.
        qputenv("https_proxy", "http://proxy.example.test:3128");
        // Both variables are set because the rows use both schemes. A direct result can then only
        // come from the list and not from a missing proxy.
        qputenv("http_proxy", "http://proxy.example.test:3128");
        for (const char *name : {"no_proxy", "NO_PROXY"}) {
            qputenv(name, noProxy.toLocal8Bit());
            QCOMPARE(CloudProxy::forUrl(QUrl(url)).isDirect(), direct);
            // Removed before the next spelling is tried, so that each variable has to work by
            // itself.
            qunsetenv(name);
        }
        qunsetenv("https_proxy");
        qunsetenv("http_proxy");
    }

    void availabilityProbe() {
        LogCapture log;
        QVERIFY(waitForTask(InternetService::isApiAvailable()));
        QVERIFY(log.contains(QStringLiteral("API available")));

        QVERIFY(server.setFaults({{QStringLiteral("stopped"), true}}));
        QVERIFY(!waitForTask(InternetService::isApiAvailable())); // 503

        // The delay of 4600 ms lies beyond the probe's own limit of 4000 ms. The reset in the same
        // request lifts "stopped", so this time the false comes from waiting and not from a 503.
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}, {QStringLiteral("delayMs"), 4600}}));
        log.clear();
        QVERIFY(!waitForTask(InternetService::isApiAvailable()));
        // Compares a whole line, not a part of one, so the text and the number of milliseconds
        // must match exactly.
        QVERIFY(log.lines().contains(QStringLiteral("API not available: timeout after 4000 ms")));
    }

    // A typed value with quotes, "&", "=", "+", "#" and blanks stays one constant of the filter.
    void typedValuesReachTheServerWhole() {
        // The "%20" is typed text and must arrive as three characters. Decoding once too often
        // would turn it into a blank, and the comparison below would fail.
        const QString login = QStringLiteral("o'brien & co=1+2#3 %20''");
        AdminUser user;
        user.login = login;
        user.createdBy = user.modifiedBy = QStringLiteral("test");
        LogCapture log;
        const qint64 sqlId = waitForTask(AdminUserDAO::insertOne(user));
        QVERIFY(sqlId > 0);
        QVERIFY(log.contains(QStringLiteral("INF:insertOne adminuser ")));
        QVERIFY(log.contains(QStringLiteral("INF:Status=200, Body='") + QString::number(sqlId) +
                             QStringLiteral("' in (")));

        // Two protections work together here: filterEqual doubles the quotes for the filter, and
        // the query encoding carries "&", "=", "+" and "#" through the address. If either were
        // missing, the user just inserted would not be found.
        const QList<AdminUser> found = waitForTask(AdminUserDAO::getList(
            SessionService::apiParam(), std::nullopt, BaseDAO::filterEqual(QStringLiteral("login"), login)));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().login, login);
        // The key the server assigned comes back in externalIntId, the field that ties a record to
        // its row in the cloud.
        QCOMPARE(found.first().externalIntId, sqlId);
        QVERIFY(log.contains(QStringLiteral("INF:AdminUserDAO.getList() -> 1 adminUsers")));

        // Left as typed, the quote would end the constant and the filter would read [login] = 'x'
        // OR [SQLID] > '0', which matches existing users. Doubled, it remains one login that
        // nobody has.
        const QList<AdminUser> none = waitForTask(AdminUserDAO::getList(
            SessionService::apiParam(), std::nullopt,
            BaseDAO::filterEqual(QStringLiteral("login"), QStringLiteral("x' OR [SQLID] > '0"))));
        QVERIFY(none.isEmpty());
    }

    void insertOneFailures() {
        AdminCompany company;
        company.name = QStringLiteral("Acme");
        // The status says success but the body is not the number of the new row. The failure must
        // quote the body, so that the unexpected answer can be recognised.
        QVERIFY(server.setFaults(failOnce(200, QStringLiteral("twelve"))));
        const std::optional<QString> failure = failureOf(AdminCompanyDAO::insertOne(company));
        QVERIFY(failure && failure->contains(QLatin1String("twelve")));
        QVERIFY(server.setFaults(failOnce(400, QStringLiteral("name is required"))));
        QCOMPARE(failureOf(AdminCompanyDAO::insertOne(company)),
                 QStringLiteral("Bad request: name is required"));
    }

    void tableSyncInfoAndVersion() {
        LogCapture log;
        // An empty list gives an empty result and an error line in the log, not an exception.
        QCOMPARE(waitForTask(TableLastSyncDAO::getList({}, SessionService::apiParam())).size(), 0);
        QVERIFY(
            log.lines().contains(QStringLiteral("ERR:TableLastSyncDAO.getList called with an empty list")));

        // Taken before the insert, so that the new company is the one change after this version.
        const qint64 before =
            waitForTask(TableLastSyncDAO::getChangeTrackingCurrentVersion(SessionService::apiParam()));
        AdminCompany company;
        company.name = QStringLiteral("Versioned");
        const qint64 sqlId = waitForTask(AdminCompanyDAO::insertOne(company));
        const qint64 after =
            waitForTask(TableLastSyncDAO::getChangeTrackingCurrentVersion(SessionService::apiParam()));
        QVERIFY(after > before);

        TableLastSync companies;
        companies.tableName = QStringLiteral("admincompany");
        // With this flag and a version, only rows changed since that version are counted, which
        // makes the expected count exactly 1 whatever the table already holds. The devices below
        // are asked for without the flag, and their count is not checked.
        companies.isUpdatedOnly = true;
        companies.changeTrackingVersion = before;
        TableLastSync devices;
        devices.tableName = QStringLiteral("admindevice");
        devices.isUpdatedOnly = false;
        const QList<TableLastSync> info =
            waitForTask(TableLastSyncDAO::getList({companies, devices}, SessionService::apiParam()));
        // The answer keeps the order of the request, one entry per table, so the checks below can
        // go by position.
        QCOMPARE(info.size(), 2);
        QCOMPARE(info[0].tableName, QStringLiteral("admincompany"));
        QCOMPARE(info[0].count, 1);
        QVERIFY(info[0].maxSqlId >= sqlId);
        QCOMPARE(info[1].tableName, QStringLiteral("admindevice"));
        QVERIFY(log.contains(QStringLiteral("VER:TableLastSyncDAO.getList(listTable[2])")));

        // Failures are logged where they arise and reach the engine as an empty text.
        QVERIFY(server.setFaults(failOnce(500, QStringLiteral("down"), QStringLiteral("changetracking"))));
        log.clear();
        // An empty text is still a failure: a successful call gives an optional without a value,
        // which does not equal an empty string.
        QCOMPARE(failureOf(TableLastSyncDAO::getChangeTrackingCurrentVersion(SessionService::apiParam())),
                 QString());
        QVERIFY(log.contains(QStringLiteral("changetracking?type=Admin => down (500)")));
        // A 200 whose body is not a number must fail in the same way, so that "seven" is not taken
        // for version 0.
        QVERIFY(server.setFaults(failOnce(200, QStringLiteral("seven"), QStringLiteral("changetracking"))));
        QCOMPARE(failureOf(TableLastSyncDAO::getChangeTrackingCurrentVersion(SessionService::apiParam())),
                 QString());
    }

    // Neither the token nor the password may show in any log line, whatever the call.
    void tokenNeverLogged() {
        LogCapture log;
        // Kept for the comparison at the end, after calls that send it in three situations: an
        // insert, a filtered list and a failing list.
        const QString token = SessionService::apiParam().dbToken;
        AdminCompany company;
        company.name = QStringLiteral("Logged");
        waitForTask(AdminCompanyDAO::insertOne(company));
        waitForTask(AdminCompanyDAO::getList(SessionService::apiParam(), std::nullopt,
                                             QStringLiteral("[SQLID] > 0")));
        QVERIFY(server.setFaults(failOnce(500, QStringLiteral("boom"))));
        failureOf(AdminCompanyDAO::getList(SessionService::apiParam()));
        // Guards the two checks below, which would also pass if nothing had been captured.
        QVERIFY(log.lines().size() > 5);
        QVERIFY(!log.contains(token));
        QVERIFY(!log.contains(server.adminPassword()));
    }
};

// Runs the tests with an event loop, which the sockets need, but without a display. The class is
// declared in a source file, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestCloudProtocol)
#include "tst_cloud_protocol.moc"
