/*
 * Tests the reference cloud server over HTTP, as a client would call it: login and refusals,
 * filters, inserts and posted lists, change tracking, fault switches, size limit, failed writes
 * and seeding. The small helpers build request bodies and unpack answers, and the class's get and
 * post send them with the token taken in initTestCase. Most tests share that one server and leave
 * their records in it, so later tests compare with values read at their start instead of fixed
 * totals. Tests that need other options or a store they can tamper with start a server of their
 * own.
 */
#include "CloudServerProcess.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <sqlite3.h>

namespace {

using Reply = CloudServerProcess::Reply;

// Builds the path of a filtered list. The whole filter is percent-encoded so that characters such
// as "&", "=", "+" or "#" inside a value cannot end or split the parameter: [SQLID] = 3 becomes
// %5BSQLID%5D%20%3D%203. The encoded text is plain ASCII, which is why Latin-1 is enough.
QString where(const QString &table, const QString &filter) {
    return table + QStringLiteral("?where=") + QString::fromLatin1(QUrl::toPercentEncoding(filter));
}

// A body that is not a JSON array gives an empty array, so an error answer shows up as a wrong
// size or a missing value in the caller. The status is not looked at here.
QJsonArray array(const Reply &reply) {
    return QJsonDocument::fromJson(reply.body).array();
}

// Arrays and objects are written as they are; any other value would come out as an empty object.
QByteArray json(const QJsonValue &value) {
    return value.isArray() ? QJsonDocument(value.toArray()).toJson()
                           : QJsonDocument(value.toObject()).toJson();
}

// The smallest user the tests send. An sqlId of 0 asks for an insert; to address an existing
// record the tests overwrite it with that record's id.
QJsonObject newUser(const QString &login) {
    return {{QStringLiteral("sqlId"), 0},
            {QStringLiteral("login"), login},
            {QStringLiteral("createdBy"), QStringLiteral("test")},
            {QStringLiteral("modifiedBy"), QStringLiteral("test")}};
}

// One entry of a tablelastsync request. With updatedOnly false the whole table is counted; with
// true the changes after a version or after a date are, and the tests give one of the two and
// leave the other at 0 or null. The count and maxSqlId sent as 0 are the fields the tests read
// back from the answer.
QJsonObject position(const QString &table, bool updatedOnly, qint64 version, const QJsonValue &lastUpdate,
                     const QString &filter = {}) {
    return {{QStringLiteral("tableName"), table},
            {QStringLiteral("isUpdatedOnly"), updatedOnly},
            {QStringLiteral("changeTrackingVersion"), version},
            {QStringLiteral("lastUpdate"), lastUpdate},
            {QStringLiteral("filter"), filter},
            {QStringLiteral("count"), 0},
            {QStringLiteral("maxSqlId"), 0}};
}

// seedIsDeterministicAndFillsEveryTable demands at least one record in each of these, so a name
// added here needs seeded data too.
const QStringList kTables{
    QStringLiteral("admincompany"),       QStringLiteral("adminreseller"), QStringLiteral("adminuser"),
    QStringLiteral("adminuser_database"), QStringLiteral("adminserver"),   QStringLiteral("admindatabase"),
    QStringLiteral("admindatabasetoken"), QStringLiteral("admindevice"),   QStringLiteral("adminstatistics")};

} // namespace

// Qt Test runs the slots in the order of their declaration, and the shared server keeps what they
// write. A new test that changes companies 1 or 2 would break the byte comparison in the seed test
// at the end.
class TestCloudServer : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudServerProcess> m_server;
    // Sent by get and post. Tests that need no token, a forged one or that of another server call
    // request directly.
    QString m_token;

    Reply get(const QString &path) { return m_server->request("GET", path, {}, m_token); }
    Reply post(const QString &path, const QJsonValue &body) {
        return m_server->request("POST", path, json(body), m_token);
    }

    // A successful insert answers with the new id as a bare number. Any other status or a body
    // that is not a number gives 0, which cannot be mistaken for an id since the tests ask for ids
    // above 0.
    qint64 insertUser(const QString &login) {
        const Reply r = post(QStringLiteral("adminuser"), newUser(login));
        bool ok = false;
        const qint64 id = r.body.toLongLong(&ok);
        return r.status == 200 && ok ? id : 0;
    }

    // The call takes a list of positions, so the single one is wrapped in an array and the first
    // answer unwrapped. A refused request ends in an empty object.
    QJsonObject syncInfo(const QJsonObject &position) {
        return array(post(QStringLiteral("tablelastsync"), QJsonArray{position})).at(0).toObject();
    }

    // Gives -1 when the answer has no count, so a failed request differs from an empty table,
    // which gives 0.
    qint64 count(const QString &table) {
        return syncInfo(position(table, false, 0, QJsonValue::Null))[QStringLiteral("count")].toInteger(-1);
    }

private slots:
    void initTestCase() {
        CloudServerProcess::Options options;
        // The seed test starts a second server with this same number and compares the two, so both
        // must be changed together.
        options.seed = 20;
        m_server = std::make_unique<CloudServerProcess>(options);
        QVERIFY2(m_server->start(), qPrintable(m_server->lastError()));
        QVERIFY(m_server->baseUrl().startsWith(QLatin1String("http://127.0.0.1:")));
        m_token = m_server->login();
        // A token is 64 lower-case hex digits. The forged token used further down has the same
        // shape.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(m_token).hasMatch());
    }

    // Runs after each test and each data row, also when one stopped halfway, so a fault left armed
    // cannot spoil the next.
    void cleanup() { QVERIFY(m_server->setFaults({{QStringLiteral("reset"), true}})); }

    // One call per row with the status it must get. Rows of kind 0 or 1 mostly expect 401, while
    // rows of kind 2 carry the valid token so that the request gets as far as the check the row is
    // about.
    void refusesBadCallsWithAClearStatus_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("tokenKind"); // 0 none, 1 forged, 2 valid
        QTest::addColumn<int>("status");

        // A body fit for an insert. Several rows below alter a single part of it, so the refusal
        // can be put down to that part.
        const QByteArray company = R"({"sqlId":0,"name":"X","createdBy":"t","modifiedBy":"t"})";
        QTest::newRow("login, wrong password")
            << QByteArray("POST") << "loginadmin" << QByteArray(R"({"userName":"admin","password":"wrong"})")
            << 0 << 401;
        QTest::newRow("login, unknown user")
            << QByteArray("POST") << "loginadmin" << QByteArray(R"({"userName":"nobody","password":"x"})")
            << 0 << 401;
        QTest::newRow("login, not JSON")
            << QByteArray("POST") << "loginadmin" << QByteArray("admin") << 0 << 400;
        QTest::newRow("version is open") << QByteArray("GET") << "version" << QByteArray() << 0 << 200;
        QTest::newRow("list without token")
            << QByteArray("GET") << "admincompany" << QByteArray() << 0 << 401;
        QTest::newRow("list, forged token")
            << QByteArray("GET") << "admincompany" << QByteArray() << 1 << 401;
        QTest::newRow("insert without token") << QByteArray("POST") << "admincompany" << company << 0 << 401;
        QTest::newRow("sync info without token")
            << QByteArray("POST") << "tablelastsync" << QByteArray("[]") << 0 << 401;
        QTest::newRow("version number without token")
            << QByteArray("GET") << "changetracking?type=Admin" << QByteArray() << 0 << 401;
        // Sent with the forged token, kind 1: the fault switches ask for a login like the tables
        // do.
        QTest::newRow("control without token")
            << QByteArray("POST") << "_control" << QByteArray("{}") << 1 << 401;
        QTest::newRow("unknown table") << QByteArray("GET") << "adminsecret" << QByteArray() << 2 << 404;
        QTest::newRow("post list, not an array")
            << QByteArray("POST") << "admincompany/list?transaction=false" << QByteArray("{}") << 2 << 400;
        QTest::newRow("post list, bad flag")
            << QByteArray("POST") << "admincompany/list?transaction=yes" << QByteArray("[]") << 2 << 400;
        // The replacement yields "sqlId":5 in an otherwise unchanged body; a single insert accepts
        // no id chosen by the caller.
        QTest::newRow("insert with a SQL id")
            << QByteArray("POST") << "admincompany"
            << QByteArray(company).replace("\"sqlId\":0", "\"sqlId\":5") << 2 << 400;
        QTest::newRow("insert, unknown field")
            << QByteArray("POST") << "admincompany" << QByteArray(company).replace("\"name\"", "\"secret\"")
            << 2 << 400;
        // The name "X" becomes the number 5, so the field is known but its type is wrong.
        QTest::newRow("insert, wrong type")
            << QByteArray("POST") << "admincompany" << QByteArray(company).replace("\"X\"", "5") << 2 << 400;
        QTest::newRow("insert, no sqlId")
            << QByteArray("POST") << "admincompany" << QByteArray(R"({"name":"X"})") << 2 << 400;
        QTest::newRow("change tracking, other type")
            << QByteArray("GET") << "changetracking?type=Other" << QByteArray() << 2 << 400;
        QTest::newRow("ctversion not a number")
            << QByteArray("GET") << "admincompany?ctversion=1;2" << QByteArray() << 2 << 400;
        // Here the table name comes in the body and not in the path, so it needs its own check
        // against the known tables.
        QTest::newRow("sync info, unknown table")
            << QByteArray("POST") << "tablelastsync" << QByteArray(R"([{"tableName":"sqlite_master"}])") << 2
            << 400;
    }

    void refusesBadCallsWithAClearStatus() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, tokenKind);
        // The forged token is 64 times the letter a, as long as a real one, so its length cannot
        // be the reason for the refusal.
        const QString token = tokenKind == 2   ? m_token
                              : tokenKind == 1 ? QString(64, QLatin1Char('a'))
                                               : QString();
        const Reply r = m_server->request(method, path, body, token);
        QFETCH(int, status);
        QCOMPARE(r.status, status);
        // The one row that expects 200 is left out, as the text is asked of refusals.
        if (r.status != 200) {
            QVERIFY2(!r.body.isEmpty(), "an error answer explains itself");
        }
    }

    // The client looks its own user up right after login and opens the screen of its role.
    void administratorIsFoundByItsLogin() {
        const QJsonArray users =
            array(get(where(QStringLiteral("adminuser"), QStringLiteral("[login] = 'admin'"))));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.at(0)[QStringLiteral("role")].toInteger(), 10314);
        // An empty, null or absent password all read as an empty string here, so the check holds
        // as long as no password text is sent back.
        QCOMPARE(users.at(0)[QStringLiteral("password")].toString(), QString());
        // Covers what the server has printed up to this point, after at least one login: neither
        // the token nor the password given to it may appear.
        const QString output = m_server->output();
        QVERIFY(!output.contains(m_token));
        QVERIFY(!output.contains(m_server->adminPassword()));
    }

    // Uses a server of its own, because the shared one was started without a generated password.
    void generatedPasswordIsShownOnceAndWorks() {
        CloudServerProcess::Options options;
        options.serverGeneratesPassword = true;
        options.adminLogin = QStringLiteral("boss");
        CloudServerProcess own(options);
        QVERIFY2(own.start(), qPrintable(own.lastError()));
        QVERIFY(own.adminPassword().size() >= 16);
        // Exactly one occurrence: none would leave the administrator without the password, and a
        // second would mean that it is printed again somewhere.
        QCOMPARE(own.output().count(own.adminPassword()), 1);
        const QString token = own.login();
        QVERIFY(!token.isEmpty());
        const Reply users = own.request(
            "GET", where(QStringLiteral("adminuser"), QStringLiteral("[login] = 'boss'")), {}, token);
        QCOMPARE(array(users).size(), 1);
    }

    // Quotes are doubled by the client; separators must arrive inside the constant.
    void typedValuesStayOneConstant_data() {
        // Each login holds characters that mean something in a filter or a URL. The "%20" in the
        // second row is literal text: it travels as "%2520" and must come back as "%20", not as a
        // space.
        QTest::addColumn<QString>("login");
        QTest::newRow("quote") << "o'brien";
        QTest::newRow("query separators") << "a&b=c+d #x%20";
        QTest::newRow("injection attempt") << "x' OR '1'='1";
        QTest::newRow("non-ASCII") << "élodie";
    }

    void typedValuesStayOneConstant() {
        QFETCH(QString, login);
        // The plain login goes in through a JSON body, where quotes need no doubling; the filter
        // below has to find it again.
        const qint64 id = insertUser(login);
        QVERIFY(id > 0);
        QString quoted = login;
        // Turns o'brien into o''brien, so the filter reads [login] = 'o''brien' and the quote
        // stays part of the constant.
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        const QJsonArray found = array(get(
            where(QStringLiteral("adminuser"), QStringLiteral("[login] = '") + quoted + QLatin1Char('\''))));
        // Exactly one match shows that the value was compared as a whole; had its quotes ended the
        // constant, the filter would match other users or be refused.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0)[QStringLiteral("sqlId")].toInteger(), id);
        QCOMPARE(found.at(0)[QStringLiteral("login")].toString(), login);
    }

    void hostileFiltersAreRefusedAndDataStays_data() {
        // Each row departs in one way from a plain comparison of a known column with a constant:
        // extra statements, comments, functions, columns that may not be filtered, or brackets and
        // quotes that do not pair up. The same status is expected for all of them.
        QTest::addColumn<QString>("filter");
        QTest::newRow("or true") << "[login] = 'x' OR 1=1";
        QTest::newRow("stacked statement") << "[login] = ''; DELETE FROM adminuser; --'";
        QTest::newRow("drop table") << "[SQLID] > 0); DROP TABLE adminuser; --";
        QTest::newRow("union") << "[SQLID] > 0 UNION SELECT json FROM admincompany";
        QTest::newRow("comment out") << "[login] = 'admin' --";
        QTest::newRow("unknown column") << "[password] = ''";
        QTest::newRow("store column") << "[json] IS NOT NULL";
        QTest::newRow("function") << "[SQLID] = abs(1)";
        QTest::newRow("unbalanced quote") << "[login] = 'admin";
        QTest::newRow("unbalanced parenthesis") << "(([SQLID] > 0)";
        QTest::newRow("raw condition") << "1=1";
        QTest::newRow("bracket escape") << "[login]] = 'x'";
    }

    void hostileFiltersAreRefusedAndDataStays() {
        QFETCH(QString, filter);
        const qint64 users = count(QStringLiteral("adminuser"));
        const qint64 companies = count(QStringLiteral("admincompany"));
        // Both tables must hold records, otherwise the unchanged counts at the end would prove
        // nothing.
        QVERIFY(users > 0 && companies > 0);

        const Reply list = get(where(QStringLiteral("adminuser"), filter));
        QCOMPARE(list.status, 400);
        QVERIFY2(list.body.startsWith("Invalid filter: "), list.body.constData());
        // The same filter is sent a second way, in the filter field of a position, because
        // tablelastsync takes conditions too and must refuse them alike.
        const Reply info =
            post(QStringLiteral("tablelastsync"),
                 QJsonArray{position(QStringLiteral("adminuser"), false, 0, QJsonValue::Null, filter)});
        QCOMPARE(info.status, 400);

        QCOMPARE(count(QStringLiteral("adminuser")), users);
        QCOMPARE(count(QStringLiteral("admincompany")), companies);
        // Reading the whole list checks the count against the records themselves.
        QCOMPARE(array(get(QStringLiteral("adminuser"))).size(), users);
    }

    // Sends a new record, an update, an unknown id and a wrongly typed field in one list, and
    // expects each to be answered in its place. The same kinds of bad record are then sent as one
    // transaction, where they must hold back the good record beside them.
    void postedListsAnswerPerRecord() {
        const qint64 existing = insertUser(QStringLiteral("to-update"));
        // Read after the insert above, so the greatest id already includes that record and the
        // next new one must get this number plus one.
        const qint64 maxBefore = syncInfo(position(QStringLiteral("adminuser"), false, 0,
                                                   QJsonValue::Null))[QStringLiteral("maxSqlId")]
                                     .toInteger();
        QJsonObject update = newUser(QStringLiteral("updated"));
        update[QStringLiteral("sqlId")] = existing;
        QJsonObject unknown = newUser(QStringLiteral("ghost"));
        unknown[QStringLiteral("sqlId")] = 999999;
        QJsonObject invalid = newUser(QStringLiteral("bad"));
        // The role is a number elsewhere, so text makes the record invalid while its login is
        // fine.
        invalid[QStringLiteral("role")] = QStringLiteral("admin");

        const QJsonArray answer =
            array(post(QStringLiteral("adminuser/list?transaction=false"),
                       QJsonArray{newUser(QStringLiteral("fresh")), update, unknown, invalid}));
        QCOMPARE(answer.size(), 4);
        const qint64 freshId = answer.at(0)[QStringLiteral("sqlId")].toInteger();
        // With a greatest id of 41 before the call, the fresh user gets 42.
        QCOMPARE(freshId, maxBefore + 1);
        QCOMPARE(answer.at(1)[QStringLiteral("sqlId")].toInteger(), existing);
        QVERIFY(answer.at(1)[QStringLiteral("modified")].isString());
        // A null "modified" is how the answer marks a record that was not applied; for the update
        // above it is a date in text form.
        QVERIFY(answer.at(2)[QStringLiteral("modified")].isNull());
        // The invalid record gets no id, and it does not stop the others in the list, as the
        // checks on the fresh and the updated record show.
        QCOMPARE(answer.at(3)[QStringLiteral("sqlId")].toInteger(), 0);
        for (const QJsonValue &v : answer) {
            QVERIFY(v[QStringLiteral("createdBy")].isString() && v[QStringLiteral("modifiedBy")].isString());
        }
        const QJsonArray stored =
            array(get(where(QStringLiteral("adminuser"), QStringLiteral("[SQLID] = %1").arg(existing))));
        QCOMPARE(stored.at(0)[QStringLiteral("login")].toString(), QStringLiteral("updated"));
        // An update for an id that does not exist must not turn into an insert.
        QCOMPARE(array(get(where(QStringLiteral("adminuser"), QStringLiteral("[SQLID] = 999999")))).size(),
                 0);

        // As one transaction, one record that cannot be applied keeps the whole list out.
        const QJsonArray all = array(post(QStringLiteral("adminuser/list?transaction=true"),
                                          QJsonArray{newUser(QStringLiteral("fresh2")), unknown}));
        // An unknown id still gets an answer per record: the new user keeps sqlId 0, which says
        // that it was not stored either.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0)[QStringLiteral("sqlId")].toInteger(), 0);
        QVERIFY(all.at(1)[QStringLiteral("modified")].isNull());
        const Reply refused = post(QStringLiteral("adminuser/list?transaction=true"),
                                   QJsonArray{newUser(QStringLiteral("fresh3")), invalid});
        // A wrongly typed field refuses the whole request instead. The message counts from one, so
        // the record at index 1 is called record 2.
        QCOMPARE(refused.status, 400);
        QVERIFY2(refused.body.contains("record 2"), refused.body.constData());
        // The greatest id is still that of the first fresh user, so neither transaction stored a
        // new one.
        QCOMPARE(syncInfo(position(QStringLiteral("adminuser"), false, 0,
                                   QJsonValue::Null))[QStringLiteral("maxSqlId")]
                     .toInteger(),
                 freshId);
    }

    // Makes two changes, a deletion and an insert, and then looks for them in each way a client
    // can ask: by version in the list, by version in tablelastsync, and by date in both.
    void changesAreTrackedByVersionAndDate() {
        // The version before any change, used below as the point from which changes are asked for.
        const qint64 v0 = get(QStringLiteral("changetracking?type=Admin")).body.toLongLong();
        QJsonObject gone =
            array(get(where(QStringLiteral("admincompany"), QStringLiteral("[SQLID] = 3")))).at(0).toObject();
        // Deleting is an ordinary update that sets a flag. The record stays in the table, so
        // clients can learn of the deletion through the list of changes.
        gone[QStringLiteral("deleted")] = true;
        QCOMPARE(array(post(QStringLiteral("admincompany/list?transaction=true"), QJsonArray{gone}))
                     .at(0)[QStringLiteral("modified")]
                     .isString(),
                 true);
        QJsonObject company{{QStringLiteral("sqlId"), 0},
                            {QStringLiteral("name"), QStringLiteral("New")},
                            {QStringLiteral("createdBy"), QStringLiteral("t")},
                            {QStringLiteral("modifiedBy"), QStringLiteral("t")}};
        const qint64 newId = post(QStringLiteral("admincompany"), company).body.toLongLong();
        QVERIFY(newId > 0);

        // Each of the two writing requests raises the version by one: from 50, say, to 52.
        QCOMPARE(get(QStringLiteral("changetracking?type=Admin")).body.toLongLong(), v0 + 2);
        const QJsonArray changed = array(get(QStringLiteral("admincompany?ctversion=%1").arg(v0)));
        // Just the two records changed after v0 come back, the lower id first, and the deleted
        // company is among them.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(0)[QStringLiteral("sqlId")].toInteger(), 3);
        QCOMPARE(changed.at(0)[QStringLiteral("deleted")].toBool(), true);
        QCOMPARE(changed.at(1)[QStringLiteral("sqlId")].toInteger(), newId);

        const QJsonObject byVersion =
            syncInfo(position(QStringLiteral("admincompany"), true, v0, QJsonValue::Null));
        QCOMPARE(byVersion[QStringLiteral("count")].toInteger(), 2);
        QCOMPARE(byVersion[QStringLiteral("maxSqlId")].toInteger(), newId);
        QCOMPARE(byVersion[QStringLiteral("tableName")].toString(), QStringLiteral("admincompany"));
        // With updatedOnly false the version sent along has no effect, and the count is that of
        // the full list.
        QCOMPARE(syncInfo(position(QStringLiteral("admincompany"), false, v0,
                                   QJsonValue::Null))[QStringLiteral("count")]
                     .toInteger(),
                 array(get(QStringLiteral("admincompany"))).size());

        // The client sends its high-water mark in local time without a zone; the server compares
        // instants with the UTC "modified" it wrote.
        const QDateTime modified =
            QDateTime::fromString(changed.at(1)[QStringLiteral("modified")].toString(), Qt::ISODateWithMs);
        // The parsed value must be in UTC. Otherwise the conversion to local time below would
        // start from the wrong instant and the limits would be off.
        QVERIFY(modified.isValid() && modified.timeSpec() == Qt::UTC);
        // Writes the instant as local time without an offset. In a zone two hours ahead of UTC,
        // 10:00:00.500Z becomes 12:00:00.500.
        auto local = [](const QDateTime &t) {
            return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        };
        // Narrows the search to the new company, so other records changed at about the same time
        // cannot affect the numbers.
        const QString byId = QStringLiteral(" AND [SQLID] = %1").arg(newId);
        // The comparison is strictly "later than". For a record modified at .500, a limit of .499
        // finds it and a limit of .500, checked next, does not; a client that sends the newest
        // date it holds therefore does not get that record again.
        QCOMPARE(
            array(get(where(QStringLiteral("admincompany"),
                            QStringLiteral(" [Modified] > '%1' ").arg(local(modified.addMSecs(-1))) + byId)))
                .size(),
            1);
        QCOMPARE(array(get(where(QStringLiteral("admincompany"),
                                 QStringLiteral(" [Modified] > '%1' ").arg(local(modified)) + byId)))
                     .size(),
                 0);
        const QString filter = QStringLiteral("[SQLID] = %1").arg(newId);
        // Asks tablelastsync the same with version 0 and a date, so the date decides. The two
        // limits must give the same 1 and 0 as the list did.
        QCOMPARE(syncInfo(position(QStringLiteral("admincompany"), true, 0, local(modified.addMSecs(-1)),
                                   filter))[QStringLiteral("count")]
                     .toInteger(),
                 1);
        QCOMPARE(syncInfo(position(QStringLiteral("admincompany"), true, 0, local(modified),
                                   filter))[QStringLiteral("count")]
                     .toInteger(),
                 0);
    }

    // Arms one switch after another and checks both that it takes effect and that the server
    // behaves normally once it is spent or turned off. The order matters, because a switch left on
    // would act on the requests that follow.
    void faultSwitchesMisbehaveOnDemand() {
        const QString body = QStringLiteral("Exception: boom at orvane_api.Companies.Get()");
        // Fails the second request to admincompany with the given status and text. Requests to
        // that table run 200, 500, 200, and the one to adminuser in between does not move the
        // counter.
        QVERIFY(
            m_server->setFaults({{QStringLiteral("fail"),
                                  QJsonObject{{QStringLiteral("nth"), 2},
                                              {QStringLiteral("status"), 500},
                                              {QStringLiteral("body"), body},
                                              {QStringLiteral("target"), QStringLiteral("admincompany")}}}}));
        QCOMPARE(get(QStringLiteral("admincompany")).status, 200);
        QCOMPARE(get(QStringLiteral("adminuser")).status, 200); // another table is not counted
        const Reply failed = get(QStringLiteral("admincompany"));
        QCOMPARE(failed.status, 500);
        QCOMPARE(QString::fromUtf8(failed.body), body);
        QCOMPARE(get(QStringLiteral("admincompany")).status, 200); // once

        QVERIFY(m_server->setFaults({{QStringLiteral("drop"), QJsonObject{{QStringLiteral("nth"), 1}}}}));
        const Reply cut = get(QStringLiteral("admincompany"));
        // A dropped connection has to surface as a network error, not as a short but seemingly
        // valid answer; the next request must deliver the full list again.
        QVERIFY2(!cut.networkError.isEmpty(), cut.body.left(80).constData());
        QVERIFY(QJsonDocument::fromJson(get(QStringLiteral("admincompany")).body).isArray());

        QVERIFY(m_server->setFaults({{QStringLiteral("delayMs"), 5000}}));
        // The client gives up after 300 ms while the server waits 5000, so the call must end in a
        // timeout. It needs no token, as version is open.
        QVERIFY(!m_server->request("GET", QStringLiteral("version"), {}, {}, 300).networkError.isEmpty());
        // The delay applies until it is set back, and would slow down each request below.
        QVERIFY(m_server->setFaults({{QStringLiteral("delayMs"), 0}}));

        // While stopped, logins and lists get 403 and version gets 503. The control call still
        // works in this state, which is what allows the switch to be turned off again.
        QVERIFY(m_server->setFaults({{QStringLiteral("stopped"), true}}));
        const Reply login =
            m_server->request("POST", QStringLiteral("loginadmin"),
                              json(QJsonObject{{QStringLiteral("userName"), QStringLiteral("admin")},
                                               {QStringLiteral("password"), m_server->adminPassword()}}));
        QCOMPARE(login.status, 403);
        QVERIFY(login.body.contains("stopped"));
        QCOMPARE(get(QStringLiteral("admincompany")).status, 403);
        QCOMPARE(get(QStringLiteral("version")).status, 503);
        QVERIFY(m_server->setFaults({{QStringLiteral("stopped"), false}}));
        QVERIFY(!m_server->login().isEmpty());

        // A streamed list is rewritten whole; the switch stays armed until disarmed.
        const auto misbehave = [](const char *kind) {
            return QJsonObject{{QStringLiteral("misbehave"),
                                QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)},
                                            {QStringLiteral("target"), QStringLiteral("admincompany")}}}};
        };
        QVERIFY(m_server->setFaults(misbehave("badIds")));
        for (int i = 0; i < 2; ++i) {
            const QByteArray ids = get(QStringLiteral("admincompany")).body;
            // Both kinds of bad id, zero and a negative one, must be in the answer, and in the
            // second answer as well as the first.
            QVERIFY2(ids.contains("\"sqlId\":0") && ids.contains("\"sqlId\":-7"), ids.left(200).constData());
        }
        QVERIFY(m_server->setFaults(misbehave("surrogate")));
        // Searched for in the raw bytes: the escape is half of a surrogate pair, and a parsed
        // string would not hold it in this written form.
        QVERIFY(get(QStringLiteral("admincompany")).body.contains("\"name\":\"\\ud800"));
        QVERIFY(!get(QStringLiteral("adminuser")).body.contains("\\ud800"));
        QVERIFY(m_server->setFaults({{QStringLiteral("misbehave"), QJsonValue::Null}}));
        QVERIFY(!get(QStringLiteral("admincompany")).body.contains("\\ud800"));

        // The control call checks its input too: a negative delay, an unknown switch and an
        // unknown kind each get 400 and are not quietly ignored.
        QCOMPARE(m_server->request("POST", QStringLiteral("_control"), R"({"delayMs":-1})", m_token).status,
                 400);
        QCOMPARE(m_server->request("POST", QStringLiteral("_control"), R"({"nap":1})", m_token).status, 400);
        QCOMPARE(
            m_server->request("POST", QStringLiteral("_control"), R"({"misbehave":{"kind":"nap"}})", m_token)
                .status,
            400);
    }

    void bodiesBeyondTheLimitAreRefused() {
        CloudServerProcess::Options options;
        // Lowers the limit to 1 MB so that a body of moderate size is enough to pass it.
        options.extraArguments = QStringList{QStringLiteral("--max-body-mb"), QStringLiteral("1")};
        CloudServerProcess own(options);
        QVERIFY2(own.start(), qPrintable(own.lastError()));
        const QString token = own.login();
        QJsonArray many;
        for (int i = 0; i < 20000; ++i) {
            many.append(newUser(QStringLiteral("user-with-a-long-login-%1").arg(i)));
        }
        // Makes sure the body really is above 1024 * 1024 = 1,048,576 bytes; 20,000 users need
        // about 53 bytes each for that.
        QVERIFY(json(many).size() > qsizetype{1024} * 1024);
        QCOMPARE(
            own.request("POST", QStringLiteral("adminuser/list?transaction=false"), json(many), token).status,
            413);
        // The refusal must not harm the server: the next request with the same token is answered
        // as usual.
        QCOMPARE(own.request("GET", QStringLiteral("adminuser"), {}, token).status, 200);
    }

    // A write the store itself fails (here a trigger of the test's) is undone whole: the request's
    // other records, the change-tracking version and the next SQL id are as if it never came.
    void aWriteTheStoreFailsLeavesNothing_data() {
        // The same refused user is sent alone, in a list of separate records and in a transaction.
        // The first two expect 500, the transaction 200 with each record marked as not applied.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<int>("status");
        const QJsonObject refused = newUser(QStringLiteral("refused"));
        const QJsonObject kept = newUser(QStringLiteral("kept"));
        QTest::newRow("insert one") << "adminuser" << QJsonValue(refused) << 500;
        QTest::newRow("list, records on their own")
            << "adminuser/list?transaction=false" << QJsonValue(QJsonArray{kept, refused}) << 500;
        QTest::newRow("list, as one transaction")
            << "adminuser/list?transaction=true" << QJsonValue(QJsonArray{kept, refused}) << 200;
    }

    void aWriteTheStoreFailsLeavesNothing() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString database = dir.filePath(QStringLiteral("failing.db"));
        CloudServerProcess::Options options;
        // Keeps the store in a file the test knows, so that it can open the same database beside
        // the server.
        options.extraArguments = QStringList{QStringLiteral("--db"), database};
        CloudServerProcess own(options);
        QVERIFY2(own.start(), qPrintable(own.lastError()));
        const QString token = own.login();
        // Three numbers that together show whether a write left a trace. A missing count or id
        // reads as -1, so a failed query does not look like an empty table.
        auto state = [&] {
            const QJsonObject info =
                array(own.request(
                          "POST", QStringLiteral("tablelastsync"),
                          json(QJsonArray{position(QStringLiteral("adminuser"), false, 0, QJsonValue::Null)}),
                          token))
                    .at(0)
                    .toObject();
            return QList<qint64>{
                info[QStringLiteral("count")].toInteger(-1), info[QStringLiteral("maxSqlId")].toInteger(-1),
                own.request("GET", QStringLiteral("changetracking?type=Admin"), {}, token).body.toLongLong()};
        };
        const QList<qint64> before = state(); // records, greatest SQL id, change-tracking version

        // Opened after the server has started, since the trigger needs the adminuser table to
        // exist.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
        // The trigger fires for the login "refused" alone, so "kept" and the later "next" can be
        // stored. RAISE(ABORT) makes SQLite fail the insert with an error, which the server meets
        // as a failure of its store.
        const int created =
            sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON adminuser WHEN NEW.login = 'refused' "
                         "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                         nullptr, nullptr, nullptr);
        // Closed before the result is checked, because a failing QCOMPARE leaves the function at
        // once and would skip the closing.
        sqlite3_close(db);
        QCOMPARE(created, SQLITE_OK);

        const Reply reply = own.request("POST", path, json(body), token);
        QCOMPARE(reply.status, status);
        if (status == 500) {
            // The general text must be the whole body, so the trigger's own message does not reach
            // the client.
            QCOMPARE(reply.body, QByteArray("Internal server error"));
        } else {
            const QJsonArray answer = array(reply);
            QCOMPARE(answer.size(), 2);
            for (const QJsonValue &record : answer) {
                // Holds for "kept" too, although nothing is wrong with it. The default of -1 keeps
                // a missing id from passing as 0.
                QCOMPARE(record[QStringLiteral("sqlId")].toInteger(-1), 0);
                QVERIFY(record[QStringLiteral("modified")].isNull());
            }
        }
        // The good record, the version and the greatest id are all as before, also in the list
        // whose records were sent on their own.
        QCOMPARE(state(), before);
        const Reply next =
            own.request("POST", QStringLiteral("adminuser"), json(newUser(QStringLiteral("next"))), token);
        QCOMPARE(next.status, 200);
        // The attempts that failed must not use up a number: if the greatest id was 60, this user
        // gets 61.
        QCOMPARE(next.body.toLongLong(), before.at(1) + 1);
    }

    // Starts a second server with the seed of the shared one and compares their data, then checks
    // that each table holds records and that its count agrees with its list.
    void seedIsDeterministicAndFillsEveryTable() {
        CloudServerProcess::Options options;
        options.seed = 20;
        CloudServerProcess other(options);
        QVERIFY2(other.start(), qPrintable(other.lastError()));
        const QString token = other.login();
        // The shared server's companies 3 and beyond have been changed by the tests above.
        const QString first =
            where(QStringLiteral("admincompany"), QStringLiteral("[SQLID] BETWEEN 1 AND 2"));
        const QByteArray mine = get(first).body;
        // Guards the comparison below, since two equal error answers or two empty lists would pass
        // it as well.
        QCOMPARE(array(get(first)).size(), 2);
        // Compared byte by byte, so the dates and the order of the fields have to be reproduced
        // too, not just the names.
        QCOMPARE(other.request("GET", first, {}, token).body, mine);

        for (const QString &table : kTables) {
            const Reply info =
                other.request("POST", QStringLiteral("tablelastsync"),
                              json(QJsonArray{position(table, false, 0, QJsonValue::Null)}), token);
            // A missing count reads as 0 and fails the next check, which names the table
            // concerned.
            const qint64 n = array(info).at(0)[QStringLiteral("count")].toInteger();
            QVERIFY2(n > 0, qPrintable(table));
            QCOMPARE(array(other.request("GET", table, {}, token)).size(), n);
        }
        // A seed of 20 gives 20 companies.
        QCOMPARE(array(other.request("GET", QStringLiteral("admincompany"), {}, token)).size(), 20);
    }
};

// Runs with a QCoreApplication and no windows, so the test needs no display.
QTEST_GUILESS_MAIN(TestCloudServer)
#include "tst_CloudServer.moc"
