/*
 * Drives real server processes over loopback TCP and judges them by status code, error text and
 * the rows left in their tables. Tests that can live with default options share one process and
 * one sign-in token, made by initTestCase; they add rows to it, so they compare counts from before
 * and after instead of fixed totals. Tests that need a short timeout, a small body limit or a
 * fresh sign-in history start a process of their own. Requests that must be partial, oddly framed
 * or sent from a chosen address are written as raw bytes to a QTcpSocket, and parseAnswer then
 * decides when the reply is whole.
 */
#include "CloudServerProcess.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

// The reference cloud against clients that misbehave: slow senders, bursts, values the client
// could not store, bodies beyond the limit, password guessing.

namespace {

// A default-constructed Answer also stands for a failed bind, a failed connect or a timeout, so
// callers need to look at `status` alone.
struct Answer {
    int status = 0;                       // 0 when no complete answer came
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Parses one HTTP answer from `data`; status 0 while it is incomplete.
Answer parseAnswer(const QByteArray &data, bool connectionClosed) {
    Answer a;
    // Nothing is judged before the blank line that ends the headers has arrived; the body starts
    // four bytes after this position.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0 || !data.startsWith("HTTP/1.1 ")) {
        return a;
    }
    const QList<QByteArray> lines = data.left(end).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // insert() replaces an earlier entry, so of a repeated header the last value is kept.
        a.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    QByteArray rest = data.mid(end + 4);
    if (a.headers.value("transfer-encoding") == "chunked") {
        // Takes one chunk per pass. For "5\r\nhello\r\n" lineEnd is 1 and size is 5, so 1 + 2 + 5
        // + 2 = 10 bytes must be there before the chunk is taken. If they are not, the partly
        // filled answer is dropped and the caller parses again from the start with more data.
        for (;;) {
            const qsizetype lineEnd = rest.indexOf("\r\n");
            if (lineEnd < 0) {
                return {};
            }
            const qsizetype size = rest.left(lineEnd).toLongLong(nullptr, 16);
            if (rest.size() < lineEnd + 2 + size + 2) {
                return {};
            }
            a.body += rest.mid(lineEnd + 2, size);
            rest = rest.mid(lineEnd + 2 + size + 2);
            // The closing chunk "0\r\n\r\n" passes the same length check, so the answer counts as
            // whole only once its last blank line is in.
            if (size == 0) {
                break;
            }
        }
    } else if (a.headers.contains("content-length")) {
        const qsizetype size = a.headers.value("content-length").toLongLong();
        if (rest.size() < size) {
            return {};
        }
        a.body = rest.left(size);
    } else if (!connectionClosed) {
        // With neither chunks nor a length, the end of the connection is the only end of the body,
        // so an open connection means the answer is still incomplete.
        return {};
    } else {
        a.body = rest;
    }
    // Set last, so that every early return above carries status 0. The prefix checked at the top
    // is 9 characters long, which puts the code of "HTTP/1.1 413 ..." at positions 9 to 11.
    a.status = lines[0].mid(9, 3).toInt();
    return a;
}

// Builds the request text by hand. "Connection: close" asks the server to hang up after the
// answer, which the burst test relies on to see its clients finish. A POST states its length even
// for an empty body; the token header is left out when there is no token.
QByteArray httpRequest(const QByteArray &method, const QByteArray &path, const QByteArray &body = {},
                       const QString &token = {}) {
    QByteArray r = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!token.isEmpty()) {
        r += "dbToken: " + token.toUtf8() + "\r\n";
    }
    if (method == "POST") {
        r += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    return r + "\r\n" + body;
}

// One request on its own connection, from `from` when given (any 127.x address reaches the server).
Answer exchange(quint16 port, const QByteArray &request, const QHostAddress &from = {},
                int timeoutMs = 10000) {
    QTcpSocket socket;
    // Binding must come before connecting: it fixes the source address the server sees, which is
    // what lets a test appear as a second client.
    if (!from.isNull() && !socket.bind(from)) {
        return {};
    }
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs)) {
        return {};
    }
    socket.write(request);
    QByteArray data;
    // Starts after the connect, which has its own wait of the same length, so a call can take up
    // to about twice timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The floor of 1 ms keeps the wait valid when the deadline runs out between the loop test
        // and this call.
        const bool more = socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        data += socket.readAll();
        // The connection counts as closed only when the wait brought nothing new and the socket
        // has left the connected state. A body without a stated length is therefore not cut off
        // while data is still coming in.
        Answer a = parseAnswer(data, !more && socket.state() != QAbstractSocket::ConnectedState);
        // A closed connection ends the loop even with status 0, since no further bytes can
        // complete the answer.
        if (a.status != 0 || (!more && socket.state() != QAbstractSocket::ConnectedState)) {
            return a;
        }
    }
    return {};
}

// Going through QJsonDocument escapes quotes and backslashes in the login or password, which plain
// concatenation would not.
QByteArray loginBody(const QString &login, const QString &password) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("userName"), login}, {QStringLiteral("password"), password}})
        .toJson(QJsonDocument::Compact);
}

quint16 portOf(const CloudServerProcess &server) {
    return quint16(QUrl(server.baseUrl()).port());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase first, and
// calls a slot once for each row of the function of the same name ending in _data. Rows stored by
// one test stay in the shared server for the next.
class TestCloudServerLimits : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudServerProcess> m_server;
    // Filled once by initTestCase and valid for m_server only; tests with their own process sign
    // in there and pass that token instead.
    QString m_token;

    // Always talks to the shared server, so it must not be used in tests that start their own.
    CloudServerProcess::Reply post(const QString &path, const QByteArray &body) {
        return m_server->request("POST", path, body, m_token);
    }

    // Gets the row count of a table from the server's own sync call: one position with version 0
    // and no filter goes in, and the "count" of the first returned element comes out. An answer
    // without such a number gives -1. The table name is spliced in unescaped, so pass plain names.
    qint64 count(const QString &table) {
        const QByteArray position =
            "[{\"tableName\":\"" + table.toUtf8() +
            "\",\"isUpdatedOnly\":false,\"changeTrackingVersion\":0,\"lastUpdate\":null,"
            "\"filter\":\"\",\"count\":0,\"maxSqlId\":0}]";
        return QJsonDocument::fromJson(post(QStringLiteral("tablelastsync"), position).body)
            .array()
            .at(0)[QStringLiteral("count")]
            .toInteger(-1);
    }

private slots:
    void initTestCase() {
        CloudServerProcess::Options options;
        options.seed = 20;
        m_server = std::make_unique<CloudServerProcess>(options);
        // A failure in initTestCase makes Qt Test skip the remaining tests, so they can rely on a
        // running server and a token.
        QVERIFY2(m_server->start(), qPrintable(m_server->lastError()));
        m_token = m_server->login();
        QVERIFY(!m_token.isEmpty());
    }

    // Each dripping connection would hold a worker of a thread-per-connection server for ever;
    // here they cost nothing but a socket, and each is cut when its request is not whole in time.
    void slowClientsNeitherStarveOthersNorStay() {
        CloudServerProcess::Options options;
        // The normal request below expects 5 companies, so this number and that one change
        // together.
        options.seed = 5;
        // With 2 threads against 32 open connections, a server that tied a thread to each
        // connection would have none left for the normal request.
        options.extraArguments = QStringList{QStringLiteral("--threads"), QStringLiteral("2"),
                                             QStringLiteral("--timeout"), QStringLiteral("3")};
        CloudServerProcess own(options);
        QVERIFY2(own.start(), qPrintable(own.lastError()));
        const QString token = own.login();

        std::vector<std::unique_ptr<QTcpSocket>> drippers;
        for (int i = 0; i < 32; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, portOf(own));
            QVERIFY(socket->waitForConnected(5000));
            // Only the request line is sent. The blank line that ends the headers never follows,
            // so the request stays unfinished however many header lines are dripped after it.
            socket->write("GET /admincompany HTTP/1.1\r\n");
            drippers.push_back(std::move(socket));
        }
        int line = 0;
        QTimer drip;
        // The lambda holds references to `line` and `drippers`. Both are declared before the timer
        // and so outlive it; keep that order.
        QObject::connect(&drip, &QTimer::timeout, [&] {
            ++line;
            for (auto &s : drippers) {
                if (s->state() == QAbstractSocket::ConnectedState) {
                    s->write("X-Drip-" + QByteArray::number(line) + ": 1\r\n");
                }
            }
        });
        drip.start(300);
        // Waiting for two ticks makes sure that the slow requests are really under way before the
        // normal one is sent. The wait also runs the event loop, without which the timer would not
        // fire.
        QTRY_VERIFY(line >= 2);

        const CloudServerProcess::Reply normal =
            own.request("GET", QStringLiteral("admincompany"), {}, token, 5000);
        QVERIFY2(normal.networkError.isEmpty(), qPrintable(normal.networkError));
        QCOMPARE(normal.status, 200);
        QCOMPARE(QJsonDocument::fromJson(normal.body).array().size(), 5);

        // Still dripping a line every 300 ms, yet each is closed once its 3 s are over.
        auto open = [&] {
            return std::count_if(drippers.begin(), drippers.end(),
                                 [](const auto &s) { return s->state() == QAbstractSocket::ConnectedState; });
        };
        // A line arrives every 300 ms, so a limit on idle time alone would never trigger within 3
        // s. Reaching 0 shows that the time of the whole request is limited; 15 s leaves room for
        // slow machines.
        QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 15000);
        for (auto &s : drippers) {
            // The server may close without a word or send an error first; what it must not do is
            // answer 200.
            QVERIFY2(!s->readAll().startsWith("HTTP/1.1 200"), "a request that never ended was served");
        }
        // Shows that the server still works after it has cut all the slow connections.
        QCOMPARE(own.request("GET", QStringLiteral("version")).status, 200);
    }

    // Every client of a burst is served; every acknowledged insert is there once.
    void burstOfWritersIsServedWhole() {
        constexpr int kClients = 500;
        const qint64 usersBefore = count(QStringLiteral("adminuser"));
        // State of one connection, written by its socket's signal handlers. It is held by pointer
        // because the handlers keep its address, which must not change while the vector grows.
        struct Client {
            QTcpSocket socket;
            QByteArray received;
            QString error;
            bool done = false;
        };
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < kClients; ++i) {
            auto c = std::make_unique<Client>();
            Client *raw = c.get();
            const QByteArray body = "{\"sqlId\":0,\"login\":\"burst-" + QByteArray::number(i) +
                                    "\",\"createdBy\":\"t\",\"modifiedBy\":\"t\"}";
            const QByteArray request = httpRequest("POST", "/adminuser", body, m_token);
            // The request is captured by value, since the loop's copy is gone by the time the
            // connection is up.
            QObject::connect(&raw->socket, &QTcpSocket::connected,
                             [raw, request] { raw->socket.write(request); });
            QObject::connect(&raw->socket, &QTcpSocket::readyRead,
                             [raw] { raw->received += raw->socket.readAll(); });
            QObject::connect(&raw->socket, &QTcpSocket::disconnected, [raw] { raw->done = true; });
            // The server hanging up after its answer is the expected end and is not kept as an
            // error. `done` is set here too because a connect that fails never emits disconnected,
            // and the wait below would then run to its limit.
            QObject::connect(&raw->socket, &QTcpSocket::errorOccurred, [raw](QAbstractSocket::SocketError e) {
                if (e != QAbstractSocket::RemoteHostClosedError) {
                    raw->error = raw->socket.errorString();
                }
                raw->done = true;
            });
            clients.push_back(std::move(c));
        }
        // Connecting starts only when every client is ready, so that the connections reach the
        // server as close together as possible.
        for (auto &c : clients) {
            c->socket.connectToHost(QHostAddress::LocalHost, portOf(*m_server));
        }
        // This wait runs the event loop that drives all 500 sockets on the one test thread.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(clients.begin(), clients.end(), [](const auto &c) { return c->done; }), 60000);

        QSet<QString> acknowledged;
        QStringList failures;
        for (int i = 0; i < kClients; ++i) {
            Client &c = *clients[size_t(i)];
            c.received += c.socket.readAll();
            const Answer a = parseAnswer(c.received, true);
            // An accepted insert answers with the id of the new row, so a 200 without a positive
            // number counts as a failure.
            if (a.status == 200 && a.body.toLongLong() > 0) {
                acknowledged << QStringLiteral("burst-%1").arg(i);
            } else {
                // An entry reads "17: 0 " and the socket's error text when client 17 got no
                // complete answer.
                failures << QStringLiteral("%1: %2 %3").arg(i).arg(a.status).arg(c.error);
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 5).join(QLatin1String("; "))));

        const QJsonArray users =
            QJsonDocument::fromJson(m_server->request("GET", QStringLiteral("adminuser"), {}, m_token).body)
                .array();
        QMap<QString, int> stored;
        for (const QJsonValue &u : users) {
            const QString login = u[QStringLiteral("login")].toString();
            if (login.startsWith(QLatin1String("burst-"))) {
                ++stored[login];
            }
        }
        // Works from the stored side: each stored burst login must have been acknowledged and be
        // there once. Together with the equal sizes checked after the loop, this also proves that
        // no acknowledged insert is missing.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            QVERIFY2(acknowledged.contains(it.key()),
                     qPrintable(it.key() + QLatin1String(" stored unacknowledged")));
            QVERIFY2(it.value() == 1, qPrintable(it.key() + QLatin1String(" stored more than once")));
        }
        QCOMPARE(stored.size(), acknowledged.size());
        // The sync count has to agree with the list, and it would also show extra rows whose login
        // does not start with "burst-".
        QCOMPARE(count(QStringLiteral("adminuser")), usersBefore + acknowledged.size());
    }

    void recordValuesTheClientCannotKeepAreRefused_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("value"); // JSON text, spliced raw into the record
        QTest::addColumn<int>("status");

        QTest::newRow("unpaired high surrogate") << QByteArray("name") << QByteArray("\"\\ud800\"") << 400;
        QTest::newRow("unpaired low surrogate, nullable text")
            << QByteArray("comment") << QByteArray("\"a\\udc00b\"") << 400;
        QTest::newRow("surrogates in the wrong order")
            << QByteArray("code") << QByteArray("\"\\udc00\\ud800\"") << 400;
        QTest::newRow("surrogate in a date")
            << QByteArray("billStart") << QByteArray("\"2024-01-01T00:00:00\\ud800\"") << 400;
        QTest::newRow("surrogate pair") << QByteArray("name") << QByteArray("\"\\ud83d\\ude00 ok\"") << 200;
        // This is 2^63, one more than a signed 64-bit integer can hold; the accepted row further
        // down uses 2^63 - 1.
        QTest::newRow("64-bit integer overflows")
            << QByteArray("reseller_Id") << QByteArray("9223372036854775808") << 400;
        QTest::newRow("1e308 as an id") << QByteArray("reseller_Id") << QByteArray("1e308") << 400;
        QTest::newRow("fraction as an id") << QByteArray("peppolStartUser_Id") << QByteArray("1.5") << 400;
        QTest::newRow("number as text") << QByteArray("reseller_Id") << QByteArray("\"12\"") << 400;
        QTest::newRow("boolean as number") << QByteArray("reseller_Id") << QByteArray("true") << 400;
        QTest::newRow("text as boolean") << QByteArray("billFree") << QByteArray("\"true\"") << 400;
        QTest::newRow("largest 64-bit integer")
            << QByteArray("reseller_Id") << QByteArray("9223372036854775807") << 200;
        // A signed 8-bit field runs from -128 to 127, so 128 is the first value too large and -128
        // in the next row is still accepted.
        QTest::newRow("8-bit field overflows") << QByteArray("billFrequency") << QByteArray("128") << 400;
        QTest::newRow("8-bit field at its bound") << QByteArray("billFrequency") << QByteArray("-128") << 200;
        // This is 2^31, one above the largest signed 32-bit integer.
        QTest::newRow("32-bit field overflows")
            << QByteArray("billDeviceCount") << QByteArray("2147483648") << 400;
        // The largest finite 32-bit real is about 3.4e38. 1e39 would fit a 64-bit real, so the
        // refusal has to come from the width of the field.
        QTest::newRow("32-bit real overflows") << QByteArray("billUnitPrice") << QByteArray("1e39") << 400;
    }

    void recordValuesTheClientCannotKeepAreRefused() {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, value);
        QFETCH(int, status);
        const qint64 before = count(QStringLiteral("admincompany"));
        // Joined as text because a JSON writer could change or reject the very values under test.
        // The row for 128 gives a record ending in "billFrequency":128}.
        const QByteArray record =
            "{\"sqlId\":0,\"createdBy\":\"t\",\"modifiedBy\":\"t\",\"" + field + "\":" + value + '}';
        const CloudServerProcess::Reply r = post(QStringLiteral("admincompany"), record);
        QCOMPARE(r.status, status);
        if (status == 400) {
            // The answer must name the field in quotes, so that the client can tell which value
            // was refused.
            QVERIFY2(r.body.contains(QByteArray('"' + field + '"')), r.body.constData());
            QCOMPARE(count(QStringLiteral("admincompany")), before);
            // The same record inside a list sent as one transaction: refused, naming record and field.
            const CloudServerProcess::Reply listed =
                post(QStringLiteral("admincompany/list?transaction=true"), '[' + record + ']');
            QCOMPARE(listed.status, 400);
            // Records are numbered from 1 in the message, so the only one in this list is "record
            // 1".
            QVERIFY2(listed.body.contains("record 1") && listed.body.contains(QByteArray('"' + field + '"')),
                     listed.body.constData());
            QCOMPARE(count(QStringLiteral("admincompany")), before);
            return;
        }
        QCOMPARE(count(QStringLiteral("admincompany")), before + 1);
        // The answer to the insert is the new id as plain text. It goes into a filter such as
        // [SQLID] = 57, percent-encoded because of its brackets and spaces, to read back exactly
        // the row just stored.
        const QJsonArray stored =
            QJsonDocument::fromJson(
                m_server
                    ->request("GET",
                              QStringLiteral("admincompany?where=") +
                                  QString::fromLatin1(QUrl::toPercentEncoding(
                                      QStringLiteral("[SQLID] = %1").arg(QString::fromUtf8(r.body)))),
                              {}, m_token)
                    .body)
                .array();
        QCOMPARE(stored.size(), 1);
        // The raw value is wrapped in an object to make a full JSON document, and it passes
        // through the same parser as the stored row. Numbers are thus compared as numbers, and the
        // escaped surrogate pair as the character it stands for.
        const QJsonValue sent =
            QJsonDocument::fromJson("{\"v\":" + value + '}').object().value(QStringLiteral("v"));
        QCOMPARE(stored.at(0)[QString::fromLatin1(field)], sent);
    }

    // Sent one by one, a bad record comes back not applied, with nothing of the bad value in it.
    void badRecordInAListIsNotAppliedAlone() {
        const qint64 before = count(QStringLiteral("admincompany"));
        const QByteArray list =
            "[{\"sqlId\":0,\"name\":\"\\ud800\",\"createdBy\":\"t\",\"modifiedBy\":\"t\"},"
            "{\"sqlId\":0,\"name\":\"fine\",\"createdBy\":\"t\",\"modifiedBy\":\"t\"}]";
        const CloudServerProcess::Reply r = post(QStringLiteral("admincompany/list?transaction=false"), list);
        // Without a transaction the call as a whole succeeds; success or failure is told per
        // record, in the order sent.
        QCOMPARE(r.status, 200);
        const QJsonArray answer = QJsonDocument::fromJson(r.body).array();
        QCOMPARE(answer.size(), 2);
        // An sqlId still at 0 marks the record that was not applied, while the good one after it
        // has received an id.
        QCOMPARE(answer.at(0)[QStringLiteral("sqlId")].toInteger(), 0);
        // The returned name must be valid UTF-16, so the lone surrogate may not be echoed back.
        QVERIFY(answer.at(0)[QStringLiteral("name")].toString().isValidUtf16());
        QVERIFY(answer.at(1)[QStringLiteral("sqlId")].toInteger() > 0);
        QCOMPARE(count(QStringLiteral("admincompany")), before + 1);
    }

    void positionsWithBadNumbersAreRefused_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("status");

        QTest::newRow("version 1e308") << "changeTrackingVersion" << QByteArray("1e308") << 400;
        QTest::newRow("version as text") << "changeTrackingVersion" << QByteArray("\"abc\"") << 400;
        QTest::newRow("negative version") << "changeTrackingVersion" << QByteArray("-1") << 400;
        QTest::newRow("fractional version") << "changeTrackingVersion" << QByteArray("2.5") << 400;
        QTest::newRow("updated-only as text") << "isUpdatedOnly" << QByteArray("\"true\"") << 400;
        QTest::newRow("count as text") << "count" << QByteArray("\"0\"") << 400;
        QTest::newRow("filter as number") << "filter" << QByteArray("5") << 400;
        QTest::newRow("filter with a surrogate") << "filter" << QByteArray("\"\\ud800\"") << 400;
        // The one accepted row. It also checks that 2^63 - 1 comes back exactly; a detour through
        // a double would round it to 2^63.
        QTest::newRow("largest version")
            << "changeTrackingVersion" << QByteArray("9223372036854775807") << 200;
    }

    void positionsWithBadNumbersAreRefused() {
        QFETCH(QString, member);
        QFETCH(QByteArray, value);
        QFETCH(int, status);
        // A complete, well-formed position. Each row spoils one member of it, so a refusal can be
        // put down to that member.
        QJsonObject position{{QStringLiteral("tableName"), QStringLiteral("admincompany")},
                             {QStringLiteral("isUpdatedOnly"), true},
                             {QStringLiteral("changeTrackingVersion"), 0},
                             {QStringLiteral("lastUpdate"), QJsonValue::Null},
                             {QStringLiteral("filter"), QString()},
                             {QStringLiteral("count"), 0},
                             {QStringLiteral("maxSqlId"), 0}};
        // QJsonObject cannot hold raw JSON text, so a marker string takes the member's place and
        // is swapped, quotes included, after writing. For the row "count as text",
        // "count":"PLACEHOLDER" becomes "count":"0", and 1e308 arrives spelled just so.
        position.insert(member, QStringLiteral("PLACEHOLDER"));
        const QByteArray body = QJsonDocument(QJsonArray{position})
                                    .toJson(QJsonDocument::Compact)
                                    .replace("\"PLACEHOLDER\"", value);
        const CloudServerProcess::Reply r = post(QStringLiteral("tablelastsync"), body);
        QCOMPARE(r.status, status);
        if (status == 400) {
            QVERIFY2(r.body.contains(QByteArray('"' + member.toUtf8() + '"')), r.body.constData());
        } else {
            // The server returns the position it was given. Reading the value as an integer fits
            // because the accepted row holds one.
            QCOMPARE(QJsonDocument::fromJson(r.body).array().at(0)[member].toInteger(),
                     QByteArray(value).toLongLong());
        }
    }

    void bodiesOverTheLimitGet413_data() {
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("status");
        // The server below is started with a limit of 1 MB. No body byte follows the headers, so
        // the 413 has to come from the announced length alone.
        QTest::newRow("announced over the limit, nothing sent") << false << qint64(2) * 1024 * 1024 << 413;
        QTest::newRow("chunked, grows over the limit") << true << qint64(3) * 1024 * 1024 << 413;
        // Size 0 does not mean an empty body: the sending loop is skipped and an array of one
        // record goes out as the last chunk.
        QTest::newRow("chunked, within the limit") << true << qint64(0) << 200;
    }

    void bodiesOverTheLimitGet413() {
        QFETCH(bool, chunked);
        QFETCH(qint64, size);
        QFETCH(int, status);
        CloudServerProcess::Options options;
        options.extraArguments = QStringList{QStringLiteral("--max-body-mb"), QStringLiteral("1")};
        CloudServerProcess own(options);
        QVERIFY2(own.start(), qPrintable(own.lastError()));
        const QString token = own.login();

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, portOf(own));
        QVERIFY(socket.waitForConnected(5000));
        QByteArray head = "POST /adminuser/list?transaction=false HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: application/json\r\ndbToken: " +
                          token.toUtf8() + "\r\n";
        head += chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                        : "Content-Length: " + QByteArray::number(size) + "\r\n";
        socket.write(head + "\r\n");
        QByteArray received;
        QDeadlineTimer deadline(15000);
        if (chunked) {
            // A JSON array of records that is only as long as `size`; the answer may come early.
            QByteArray piece;
            const QByteArray record =
                "{\"sqlId\":0,\"login\":\"chunk\",\"createdBy\":\"t\",\"modifiedBy\":\"t\"}";
            // Stops as soon as any answer bytes arrive, since the server may refuse the body
            // before all of it is sent.
            for (qint64 sent = 0; sent < size && received.isEmpty() && !deadline.hasExpired();) {
                // The first piece opens the array and later ones start with a comma, so the pieces
                // join into one valid array. A piece holds 1001 records in 61061 bytes, so 3 MB
                // would take 52 of them.
                piece = (sent == 0 ? "[" : ",") + record;
                for (int i = 0; i < 1000; ++i) {
                    piece += ',' + record;
                }
                // Chunk sizes are written in hexadecimal; 61061 bytes are announced as ee85.
                socket.write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
                socket.waitForBytesWritten(1000);
                sent += piece.size();
                if (socket.waitForReadyRead(1)) {
                    received += socket.readAll();
                }
            }
            // Closes the array, or carries all of it when the loop sent nothing. The zero-length
            // chunk after it ends the body.
            const QByteArray end = size == 0 ? QByteArray("[") + record + ']' : QByteArray("]");
            socket.write(QByteArray::number(end.size(), 16) + "\r\n" + end + "\r\n0\r\n\r\n");
        }
        // Parsing with `false` keeps reading until the answer is whole by its own framing. The
        // final parse uses `true`, so that a body ended only by the close is accepted as well.
        while (parseAnswer(received, false).status == 0 && !deadline.hasExpired() &&
               socket.state() == QAbstractSocket::ConnectedState) {
            socket.waitForReadyRead(100);
            received += socket.readAll();
        }
        const Answer a = parseAnswer(received, true);
        QCOMPARE(a.status, status);
        if (status == 413) {
            QVERIFY2(a.body.contains("larger than"), a.body.constData());
        }
        // The filter decodes to [login] = 'chunk'. The accepted body must have left its one
        // record, and a refused one none at all, even though many whole records had already been
        // sent.
        QCOMPARE(
            own.request("GET", QStringLiteral("adminuser?where=%5Blogin%5D%20%3D%20%27chunk%27"), {}, token)
                .body.count("\"chunk\""),
            status == 200 ? 1 : 0);
    }

    void failedSignInsAreSlowedPerAddress() {
        // Needs its own process: failures are remembered per address, and a closed address would
        // get in the way of other tests on a shared server.
        CloudServerProcess own;
        QVERIFY2(own.start(), qPrintable(own.lastError()));
        const QString token = own.login();
        const quint16 port = portOf(own);
        const QByteArray wrong =
            httpRequest("POST", "/loginadmin", loginBody(own.adminLogin(), QStringLiteral("nope")));
        const QByteArray right =
            httpRequest("POST", "/loginadmin", loginBody(own.adminLogin(), own.adminPassword()));

        // Five wrong passwords are still answered with a plain 401; the sixth attempt is the first
        // to meet the closed door.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(exchange(port, wrong).status, 401);
        }
        // Closed for this address, even to the right password, which is not even looked at.
        const Answer closed = exchange(port, right);
        QCOMPARE(closed.status, 429);
        // The header must give a wait of at least one second, since 0 would invite the client to
        // retry at once.
        QVERIFY(closed.headers.value("retry-after").toInt() >= 1);
        QVERIFY2(closed.body.contains("try again"), closed.body.constData());
        // Another address and the other calls go on as before.
        QCOMPARE(exchange(port, right, QHostAddress(QStringLiteral("127.0.0.2"))).status, 200);
        QCOMPARE(exchange(port, httpRequest("GET", "/admincompany", {}, token)).status, 200);
        QCOMPARE(exchange(port, httpRequest("GET", "/version")).status, 200);

        // Once the wait is over the right password gets in, and that forgives the failures.
        QTRY_COMPARE_WITH_TIMEOUT(exchange(port, right).status, 200, 10000);
        // Four is one short of the five failures that closed the address. Had the earlier ones
        // still counted, a 429 would turn up in this loop or at the sign-in after it.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(exchange(port, wrong).status, 401);
        }
        QCOMPARE(exchange(port, right).status, 200);
    }
};

// Sets up a QCoreApplication without any GUI, which gives the sockets and timers their event loop.
// The .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCloudServerLimits)
#include "tst_CloudServerLimits.moc"
