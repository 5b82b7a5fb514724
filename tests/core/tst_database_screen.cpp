/*
 * Drives the server and database screens as a user would, with a signed-in session and a reference
 * cloud behind them. Each test asks a screen for its form controls, changes values in them with
 * set, saves or deletes, then looks at the returned GenResult, the local store and at times the
 * cloud's record. The controls are shared pointers, so a change made through one copy of
 * GenControls is seen by the screen that gets it back. One session serves all tests, so records
 * that a test writes are still there for the tests after it.
 */
#include "FormControls.h"
#include "SignedInSession.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "screens/UiGenCompany.h"
#include "screens/UiGenDatabase.h"
#include "screens/UiGenReseller.h"
#include "screens/UiGenServer.h"
#include "screens/UiGenUser.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
using formtest::set;
using formtest::texts;
// Holds both placeholders that a server's save insists on, so the form it fills passes unless a
// test replaces it.
const QString kConnection = QStringLiteral(
    "Server=sql9.cloud.example;User Id=orvane;Password={your_password};Initial Catalog={initial_catalog};");

// Only the texts of the card's first column. The card must have a column, since first() may not be
// called on an empty list.
QStringList cardTexts(const GenCard &card) {
    return texts(card.columns.first().controls);
}

// Ordered by id, so first() picks the record with the lowest externalIntId and helpers and tests
// that call it separately agree on the record.
template <class R> QList<R> all() {
    return LocalStoreService::get().collection<R>().query().orderBy("externalIntId").find();
}
} // namespace

// The server and database screens against the reference cloud: their connection rules, what a
// new record starts with, the lists below a company or a server, and the users allowed on a
// database.
class TestDatabaseScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInSession> m_session;
    // Shared with the registry of forms, which is given these same objects in initTestCase.
    std::shared_ptr<UiGenServer> m_servers;
    std::shared_ptr<UiGenDatabase> m_databases;

    // A new server's form from the list of all servers, filled with valid values.
    GenControls newServerForm(const QString &name) {
        // Record 0 means a new one, and parent 0 means that the form was opened from the full
        // list; that is why it has a reseller dropdown to fill.
        GenControls c = waitForTask(m_servers->genFormGetControls(0, 0, QString()));
        set(c, QStringLiteral("resellerId"), all<AdminReseller>().first().externalIntId);
        set(c, QStringLiteral("name"), name);
        set(c, QStringLiteral("connectionString"), kConnection);
        set(c, QStringLiteral("password"), QStringLiteral("s3cret-server"));
        return c;
    }

    // A new database's form below the first company.
    GenControls newDatabaseForm(const QString &name, const QString &type) {
        // With a company as parent, the form takes the company from there and has no control for
        // it. The parent's table name goes along because its id alone does not say which list it
        // belongs to.
        GenControls c = waitForTask(m_databases->genFormGetControls(
            0, all<AdminCompany>().first().externalIntId, QStringLiteral("AdminCompany")));
        set(c, QStringLiteral("db.name"), name);
        set(c, QStringLiteral("db.type"), type);
        return c;
    }

private slots:
    void initTestCase() {
        // The session comes first, as the screens work on the store it fills. A failure here makes
        // QTest skip the tests altogether, with the session's own message.
        m_session = std::make_unique<SignedInSession>(6);
        QVERIFY2(m_session->failure().isEmpty(), qPrintable(m_session->failure()));
        m_servers = std::make_shared<UiGenServer>();
        m_databases = std::make_shared<UiGenDatabase>();
        GenListForm::registerForm(m_servers);
        GenListForm::registerForm(m_databases);
    }
    // Runs after each test and each data row, so a session that does not settle is reported
    // against the test that caused it.
    void cleanup() { QVERIFY(SignedInSession::settle()); }
    void cleanupTestCase() {
        m_session.reset();
        GenListForm::clearRegisteredAll();
    }

    void serverSaveRefuses_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        // Each row spoils one field of an otherwise valid form, so the expected message can only
        // come from that field.
        QTest::newRow("no connection string")
            << "connectionString" << QVariant(QString()) << "You have to define a connection string";
        // One placeholder is present and the other replaced by a real value; the next connection
        // string does it the other way round, so each rule is tried alone.
        QTest::newRow("no password placeholder")
            << "connectionString"
            << QVariant(QStringLiteral("Server=x;Password=abc;Initial Catalog={initial_catalog};"))
            << "The connection string should contain \";Password={your_password};\"";
        QTest::newRow("no catalog placeholder")
            << "connectionString"
            << QVariant(QStringLiteral("Server=x;Password={your_password};Initial Catalog=db;"))
            << "The connection string should contain \";Initial Catalog={initial_catalog};\"";
        QTest::newRow("no password") << "password" << QVariant(QString()) << "You have to define a password";
        // Zero stands for no reseller chosen.
        QTest::newRow("no reseller") << "resellerId" << QVariant(qint64(0)) << "reseller not defined";
    }
    void serverSaveRefuses() {
        QFETCH(QString, field);
        // Kept as a QVariant because the rows hold both texts and a number.
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        // Counted before the save, to show that a refusal leaves no new record behind.
        const qint64 before = LocalStoreService::get().collection<AdminServer>().count();
        const GenControls c = newServerForm(QStringLiteral("refused"));
        set(c, field, value);
        QCOMPARE(waitForTask(m_servers->genFormSave(c, 0, 0)), GenResult::failed(message));
        QCOMPARE(LocalStoreService::get().collection<AdminServer>().count(), before);
    }

    void aServerIsCreatedDeletedAndThenMissing() {
        const AdminReseller reseller = all<AdminReseller>().first();
        const GenControls c = newServerForm(QStringLiteral("sql-new"));
        // The password control must be marked as such, so that the form does not treat it as
        // ordinary text.
        QVERIFY(Field::getControl(c, QStringLiteral("password"))->isPassword);
        const GenResult saved = waitForTask(m_servers->genFormSave(c, 0, 0));
        const qint64 sqlId = saved.id;
        // A successful save returns the new record's id, which is above zero; otherwise the error
        // text is shown.
        QVERIFY2(sqlId > 0, qPrintable(saved.error));
        const AdminServer server = *UiGenServer::getAdminServer(sqlId);
        QCOMPARE(server.resellerId, reseller.resellerId);
        QCOMPARE(server.password, QStringLiteral("s3cret-server"));
        // The save must have reached the cloud as well, under the same id as in the local store.
        QCOMPARE(m_session->cloud()
                     .record(QStringLiteral("adminserver"), sqlId)
                     .value(QStringLiteral("name"))
                     .toString(),
                 QStringLiteral("sql-new"));
        // From its reseller: no reseller dropdown, and the card shows the name alone.
        const GenControls below =
            waitForTask(m_servers->genFormGetControls(sqlId, reseller.externalIntId, QString()));
        QVERIFY(!Field::getControl(below, QStringLiteral("resellerId")));
        QCOMPARE(Field::getControl(below, QStringLiteral("btnDatabase"))->childTableName,
                 QStringLiteral("AdminDatabase"));
        // The second argument is the parent. Below a reseller its name would only repeat the
        // title; with parent 0 the card adds it, as in "sql-new - " followed by the reseller's
        // name.
        QCOMPARE(cardTexts(waitForTask(m_servers->genListGetCard(sqlId, reseller.externalIntId))).first(),
                 QStringLiteral("sql-new"));
        QCOMPARE(cardTexts(waitForTask(m_servers->genListGetCard(sqlId, 0))).first(),
                 QStringLiteral("sql-new - ") + reseller.name);
        QCOMPARE(waitForTask(m_servers->genListGetTitle(reseller.externalIntId, QString())),
                 QStringLiteral("servers of ") + reseller.name);

        // A delete answers with 1 for success, not with the id of the server.
        QCOMPARE(waitForTask(m_servers->genFormDelete(sqlId)).id, 1);
        // Deleting only marks the record: findRecord still returns it, now flagged as deleted.
        QVERIFY(UiGenServer::findRecord(sqlId)->deleted);
        // For the screen a deleted server no longer exists, so the form shrinks to a single label
        // that carries the error.
        const GenControls gone = waitForTask(m_servers->genFormGetControls(sqlId, 0, QString()));
        QCOMPARE(gone.size(), 1);
        QCOMPARE(
            gone.first()->label,
            QStringLiteral("ERROR UiGenServer.genFormGetControls: the server externalIntId %1 does not exist")
                .arg(sqlId));
        // A second delete fails instead of reporting success again.
        QCOMPARE(waitForTask(m_servers->genFormDelete(sqlId)),
                 GenResult::failed(
                     QStringLiteral("ERROR: UiGenServer.genFormDelete server externalIntId %1 not found")
                         .arg(sqlId)));
    }

    // A card shows the connection string, but never a password written in it.
    void serverCardHidesAWrittenPassword_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("shown");
        // The placeholder is no password and must be shown unchanged.
        QTest::newRow("placeholder") << kConnection << kConnection;
        QTest::newRow("written") << "Server=a;Password=Hunter2!;Initial Catalog=x;"
                                 << "Server=a;Password=********;Initial Catalog=x;";
        // The key is matched in any letter case and shown as it was written, and the value may end
        // with the text instead of a semicolon.
        QTest::newRow("pwd at the end, any case") << "Server=a;PWD=Hunter2!"
                                                  << "Server=a;PWD=********";
        // Both spellings are masked in one string, and everything after the equals sign is
        // replaced, so "Pwd = two;" becomes "Pwd =********;" without the space.
        QTest::newRow("both") << "Password=one;x=1;Pwd = two;"
                              << "Password=********;x=1;Pwd =********;";
    }
    void serverCardHidesAWrittenPassword() {
        QFETCH(QString, connection);
        QFETCH(QString, shown);
        // A changed copy is put back into the store, and the test does not restore it: later tests
        // must not count on this server's earlier connection string.
        AdminServer server = all<AdminServer>().first();
        server.connectionString = connection;
        LocalStoreService::get().collection<AdminServer>().put(server);
        const QStringList card = cardTexts(waitForTask(m_servers->genListGetCard(server.externalIntId, 0)));
        QVERIFY2(card.contains(shown), qPrintable(card.join(u'|')));
        // The server's own password field must not show up either. That password has to be
        // non-empty, since each text contains the empty one.
        QVERIFY(!card.join(u'|').contains(server.password));
    }

    void aNewDatabaseFromACompany() {
        const AdminCompany company = all<AdminCompany>().first();
        const GenControls c = waitForTask(
            m_databases->genFormGetControls(0, company.externalIntId, QStringLiteral("AdminCompany")));
        // The company is fixed by the parent, so it is not offered as a choice.
        QVERIFY(!Field::getControl(c, QStringLiteral("companyId")));
        QCOMPARE(Field::getControl(c, QStringLiteral("db.type"))->value.toString(), QStringLiteral("peppol"));
        QCOMPARE(Field::getControl(c, QStringLiteral("vatNumber"))->value.toString(), company.vatNumber);
        // Access can only be granted on a saved database, so a new one shows this hint in place of
        // the switches.
        QVERIFY(texts(c).contains(QStringLiteral("Save first the database to add access to the users")));
        // These controls form one group: they are expected to appear and disappear together.
        const QStringList connection{"db.server", "db.connectionString", "db.password", "db.initialCatalog",
                                     "db.explain_server"};
        const auto shown = [&] {
            return std::all_of(connection.begin(), connection.end(),
                               [&](const QString &field) { return Field::getControl(c, field)->isVisible; });
        };
        // Not simply the opposite of shown: if only some of the controls were visible, both would
        // be false and either check would fail.
        const auto hidden = [&] {
            return std::none_of(connection.begin(), connection.end(),
                                [&](const QString &field) { return Field::getControl(c, field)->isVisible; });
        };
        // Follows from the starting type, peppol, which needs no connection.
        QVERIFY(hidden());
        QVERIFY(Field::getControl(c, QStringLiteral("db.password"))->isPassword);
        const GenControlPtr type = Field::getControl(c, QStringLiteral("db.type"));
        // The order alternates on purpose of the check: from peppol, hidden, it goes to visible,
        // hidden, visible and hidden again, so every choice has to change the state left by the
        // one before.
        for (const auto &[chosen, visible] : {std::pair{"sql-server", true}, std::pair{"local-only", false},
                                              std::pair{"dravel", true}, std::pair{"peppol", false}}) {
            type->value = QString::fromLatin1(chosen);
            // The new value takes effect only through validate, which changes the visibility in
            // these same controls and answers that the form must be redrawn.
            QCOMPARE(waitForTask(type->validate(c, nullptr)), GenAnswer::read("{CMD:UPDATE_CONTROLS}"));
            QVERIFY2(visible ? shown() : hidden(), chosen);
        }
        // The servers offered are the company's reseller's, after "none".
        const GenDropdownItems servers = *Field::getControl(c, QStringLiteral("db.server"))->dropdownItems;
        QCOMPARE(servers.first(), std::pair(QStringLiteral("0"), QStringLiteral("none")));
        // Starts at 1 to pass over "none", whose key 0 is no server to look up.
        for (qsizetype i = 1; i < servers.size(); ++i)
            QCOMPARE(UiGenServer::getAdminServer(servers.at(i).first.toLongLong())->resellerId,
                     company.resellerId);
    }

    void databaseSaveRefuses_data() {
        // The server column holds "0" for none, or the words "first" and "deleted", which the test
        // replaces by real ids.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<QString>("message");
        // Without a server the database has to bring its own connection. The three rows fill in
        // one more part each time, so each reaches a later rule.
        QTest::newRow("no server, no connection")
            << "0"
            << ""
            << "pw"
            << ""
            << "You have to define a connection string if you do not define a server";
        QTest::newRow("no server, no placeholder")
            << "0"
            << "Server=x;Password=pw;"
            << "pw"
            << ""
            << "The connection string should contain \";Password={your_password};\"";
        QTest::newRow("no server, no password")
            << "0" << kConnection << ""
            << ""
            << "You have to define a password if you do not define a server";
        // The connection and password are empty here too, but a chosen server supplies them; the
        // name in the cloud is the one thing still asked for.
        QTest::newRow("server, no cloud name")
            << "first"
            << ""
            << ""
            << ""
            << "The \"database name in the cloud\" has to be defined if server is defined";
        // The cloud name is filled in, which leaves the deleted server as the only reason to
        // refuse.
        QTest::newRow("a deleted server")
            << "deleted"
            << ""
            << ""
            << "DB9"
            << "The server of the database does not exist any more: choose another "
               "server or none";
    }
    void databaseSaveRefuses() {
        QFETCH(QString, server);
        QFETCH(QString, connection);
        QFETCH(QString, password);
        QFETCH(QString, catalog);
        QFETCH(QString, message);
        const qint64 before = LocalStoreService::get().collection<AdminDatabase>().count();
        // The type must be one that needs a connection: for local-only the same empty values would
        // be accepted.
        const GenControls c = newDatabaseForm(QStringLiteral("refused"), QStringLiteral("sql-server"));
        QString serverId = server;
        if (server == QLatin1String("first"))
            serverId = QString::number(all<AdminServer>().first().externalIntId);
        if (server == QLatin1String("deleted")) {
            // Copies a real server so that its other fields are plausible, then gives it an id of
            // its own and clears the local id, so that it is stored beside the first server and
            // not over it.
            AdminServer gone = all<AdminServer>().first();
            gone.externalIntId = 777777;
            gone.id = 0;
            gone.deleted = true;
            LocalStoreService::get().collection<AdminServer>().put(gone);
            serverId = QStringLiteral("777777");
        }
        set(c, QStringLiteral("db.server"), serverId);
        set(c, QStringLiteral("db.connectionString"), connection);
        set(c, QStringLiteral("db.password"), password);
        set(c, QStringLiteral("db.initialCatalog"), catalog);
        // Id 0 saves a new record, with the first company as parent just as when the form was
        // made.
        QCOMPARE(waitForTask(m_databases->genFormSave(c, 0, all<AdminCompany>().first().externalIntId)),
                 GenResult::failed(message));
        QCOMPARE(LocalStoreService::get().collection<AdminDatabase>().count(), before);
    }

    void aLocalOnlyDatabaseNeedsNoConnection() {
        const AdminCompany company = all<AdminCompany>().first();
        const GenControls c = newDatabaseForm(QStringLiteral("Shop till"), QStringLiteral("local-only"));
        set(c, QStringLiteral("db.connectionString"), QStringLiteral("left over"));
        set(c, QStringLiteral("popupModules"), QStringLiteral("K,Z"));
        const GenResult saved = waitForTask(m_databases->genFormSave(c, 0, company.externalIntId));
        const qint64 sqlId = saved.id;
        QVERIFY2(sqlId > 0, qPrintable(saved.error));
        const AdminDatabase database = *UiGenDatabase::findRecord(sqlId);
        QCOMPARE(database.serverId, 1);
        // The text "left over" was set in the form, yet a local-only database stores no
        // connection, so switching the type cannot leave an unused one behind.
        QCOMPARE(database.connectionString, QString());
        QCOMPARE(database.password, QString());
        // No cloud name was given, so the database's name, "Shop till", is used for it.
        QCOMPARE(database.initialCatalog, QStringLiteral("Shop till"));
        QCOMPARE(database.companyId, company.externalIntId);
        // The reseller is not in the form; it is taken over from the company.
        QCOMPARE(database.resellerId, company.resellerId);
        QCOMPARE(database.modules, QStringLiteral("K,Z"));
        // The cloud must hold the derived name too, not just the local store.
        const QJsonObject cloud = m_session->cloud().record(QStringLiteral("admindatabase"), sqlId);
        QCOMPARE(cloud.value(QStringLiteral("type")).toString(), QStringLiteral("local-only"));
        QCOMPARE(cloud.value(QStringLiteral("initialCatalog")).toString(), QStringLiteral("Shop till"));
    }

    void withAServerOnlyTheCloudNameIsNeeded() {
        const AdminServer server = all<AdminServer>().first();
        const GenControls c = newDatabaseForm(QStringLiteral("Head office"), QStringLiteral("sql-server"));
        set(c, QStringLiteral("db.server"), QString::number(server.externalIntId));
        set(c, QStringLiteral("db.initialCatalog"), QStringLiteral("HQ_2026"));
        const GenResult saved =
            waitForTask(m_databases->genFormSave(c, 0, all<AdminCompany>().first().externalIntId));
        const qint64 sqlId = saved.id;
        QVERIFY2(sqlId > 0, qPrintable(saved.error));
        // The form carries the server's id as text, and the record must hold it as the number.
        QCOMPARE(UiGenDatabase::findRecord(sqlId)->serverId, server.externalIntId);

        // Listed below its server, whose name ends the title; the card names the server.
        const QList<GenCard> cards = waitForTask(m_databases->genListGetCards(
            {}, QString(), std::nullopt, server.externalIntId, QStringLiteral("AdminServer")));
        // Needed before the loop, which would pass without checking anything if the list were
        // empty.
        QVERIFY(!cards.isEmpty());
        for (const GenCard &card : cards)
            QCOMPARE(UiGenDatabase::findRecord(card.id)->serverId, server.externalIntId);
        // Parent 0 asks for the card as the full list shows it, and there the server is named
        // after the type.
        const GenCard card = waitForTask(m_databases->genListGetCard(sqlId, 0));
        QVERIFY(cardTexts(card).contains(QStringLiteral("sql-server - Server: ") + server.name));
        QCOMPARE(
            waitForTask(m_databases->genListGetTitle(server.externalIntId, QStringLiteral("AdminServer"))),
            QStringLiteral("databases of ") + server.name);
        // Once the server is deleted the card no longer names it.
        AdminServer deleted = server;
        deleted.deleted = true;
        LocalStoreService::get().collection<AdminServer>().put(deleted);
        // The list is searched for a whole entry, so "sql-server - Server: ..." would not match;
        // the type has to stand alone.
        QVERIFY(cardTexts(waitForTask(m_databases->genListGetCard(sqlId, 0)))
                    .contains(QStringLiteral("sql-server")));
        // Puts the unchanged copy back, because later tests use the same store and may pick this
        // server.
        AdminServer back = server;
        LocalStoreService::get().collection<AdminServer>().put(back);
    }

    // The database's switches grant its company's users access, as the user screen's do.
    void usersAllowedOnADatabase() {
        const AdminDatabase database = all<AdminDatabase>().first();
        // Only the users of the database's own company are considered, as the form offers access
        // to them.
        const QList<AdminUser> users = LocalStoreService::get()
                                           .collection<AdminUser>()
                                           .query()
                                           .equal("companyId", database.companyId)
                                           .find();
        QVERIFY(!users.isEmpty());
        // Each user's switch is named after the user's id: 12 gives "us_12".
        const QString field = QStringLiteral("us_%1").arg(users.first().externalIntId);
        // Grants access first and then takes it away, so both directions are tried and the user
        // ends without access.
        for (const bool access : {true, false}) {
            // The form is fetched again on each pass, so the second one starts from what the first
            // has saved.
            const GenControls c =
                waitForTask(m_databases->genFormGetControls(database.externalIntId, 0, QString()));
            QVERIFY(texts(c).contains(QStringLiteral("Select the users who can access the database")));
            QCOMPARE(Field::getControl(c, field)->label, users.first().login);
            set(c, field, access);
            QCOMPARE(waitForTask(m_databases->genFormSave(c, database.externalIntId, 0)).id,
                     database.externalIntId);
            // Asks from the user's side, through the function of the user screen, to prove that
            // both screens work on the same grants.
            QCOMPARE(UiGenUser::databasesOf(users.first().externalIntId).contains(database.externalIntId),
                     access);
            // Lets the background work of this save finish before the next pass changes the same
            // user again.
            QVERIFY(BackgroundWorker::waitForAll());
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseScreen)
#include "tst_database_screen.moc"
