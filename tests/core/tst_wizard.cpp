/*
 * Saves the new-customer form without a window and checks the outcome on both sides: the records
 * held by the server process and the rows in the local store. The server process is shared by the
 * whole class, so its records outlive a test and the tests pick codes that do not collide; the
 * store and the session are renewed around each test. A form is a set of shared controls, so
 * passing the same GenControls to a second save continues the first attempt, while a new form
 * starts another customer. Faults are switched on just before the save they should hit.
 */
#include "CloudServerProcess.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "screens/ModulesPopup.h"
#include "screens/UiGenAddCompanyUserDatabase.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreImport.h"

#include <QTest>

// The new-customer form against the reference cloud: company, user, database and access link are
// created in turn, each kept as soon as the cloud has it, and a failed step is resumed, not repeated.
class TestWizard : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudServerProcess> server;
    // Replaced in init before the login and released in cleanup after the logout, so the session's
    // work runs while it exists.
    std::unique_ptr<TempStore> temp;
    // The same instance serves the saves of all tests, so what ties a second save to earlier
    // records has to come from the form passed in; aNewFormStartsAfresh sends two forms through
    // it.
    UiGenAddCompanyUserDatabase wizard;

    // Blocks until the task is done. The zeros and the null string bring the form of a new
    // customer, with its defaults in place, such as the modules IL.
    GenControls form() { return waitForTask(wizard.genFormGetControls(0, 0, QString())); }

    // The value is written through the shared control, which is why a const GenControls can be
    // changed here. QVERIFY2 returns from this function alone: a missing field marks the test as
    // failed, but the caller goes on with its next line.
    static void set(const GenControls &controls, const QString &field, const QVariant &value) {
        const GenControlPtr control = Field::getControl(controls, field);
        QVERIFY2(control, qPrintable(field));
        control->value = value;
    }

    // A form filled for a customer whose code, login and database name start with `code`.
    GenControls filled(const QString &code, const QString &firstName = QStringLiteral("Ann"),
                       const QString &lastName = QStringLiteral("Peeters")) {
        // Each call asks for a fresh form, so two calls with the same code give two customers, not
        // one form twice. Fields left out here, such as billItemId, db.type and db.initialCatalog,
        // keep what the form came with.
        GenControls c = form();
        set(c, QStringLiteral("code"), code);
        set(c, QStringLiteral("name"), QString(QStringLiteral("Bakery ") + code));
        set(c, QStringLiteral("vatNumber"), QStringLiteral("0123456789"));
        set(c, QStringLiteral("email"), QStringLiteral("ann@bakery.example"));
        set(c, QStringLiteral("login"), QString(code + QStringLiteral("-admin")));
        set(c, QStringLiteral("password"), QStringLiteral("Tr0ub4dor&3"));
        set(c, QStringLiteral("firstName"), firstName);
        set(c, QStringLiteral("lastName"), lastName);
        set(c, QStringLiteral("mobile"), QStringLiteral("+32 470 12 34 56"));
        set(c, QStringLiteral("language"), QStringLiteral("nl"));
        set(c, QStringLiteral("db.name"), QString(code + QStringLiteral("-db")));
        return c;
    }

    // Finds a row by the id the cloud gave it, so a hit also shows that the row is tied to its
    // cloud record. Without such a row the optional is empty, which QVERIFY takes as false.
    template <class R> std::optional<R> local(qint64 sqlId) {
        return LocalStoreService::get().collection<R>().query().equal("externalIntId", sqlId).findFirst();
    }

private slots:
    // Qt Test calls this once before the tests and runs none of them when it fails.
    // startForSession reports by text: an empty string means the server is up.
    void initTestCase() {
        const QString failure = CloudServerProcess::startForSession(server, 5);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    // Runs before each test and before each data row. The store is in place before the login, and
    // work the login leaves in the background is waited out, so that it does not meet a fault the
    // test switches on next.
    void init() {
        temp = std::make_unique<TempStore>();
        // login answers with an error text, so success is the empty string. The later saves rely
        // on this session.
        QCOMPARE(waitForTask(SessionService::login(server->adminLogin(), server->adminPassword(), false)),
                 QString());
        QVERIFY(BackgroundWorker::waitForAll());
        QVERIFY(server->setFaults({{QStringLiteral("reset"), true}}));
    }
    // Undoes init backwards: background tasks may still use the session and the store, so they end
    // first, then the session, then the store.
    void cleanup() {
        QVERIFY(BackgroundWorker::waitForAll());
        waitForTask(SessionService::logout());
        temp.reset();
    }
    void cleanupTestCase() { server.reset(); }

    void createsTheFourRecordsInTheCloudAndKeepsThem() {
        // On success the result's id is the company's cloud id. On failure it is 0 and the error
        // holds the text, which is why the message is printed when the id is not above 0.
        const GenResult saved = waitForTask(wizard.genFormSave(filled(QStringLiteral("W-ONE")), 0, 0));
        const qint64 companyId = saved.id;
        QVERIFY2(companyId > 0, qPrintable(saved.error));

        // Asks the server process itself and takes a list, so a company created twice would show
        // as a size of 2.
        const QList<QJsonObject> companies =
            server->records(QStringLiteral("admincompany"), QStringLiteral("code"), "W-ONE");
        QCOMPARE(companies.size(), 1);
        const QJsonObject &company = companies.first();
        QCOMPARE(company.value(QStringLiteral("sqlId")).toInteger(), companyId);
        // filled sets neither a contact nor a phone: the contact is joined from "Ann" and
        // "Peeters", and the phone is the number entered as mobile.
        QCOMPARE(company.value(QStringLiteral("contact")).toString(), QStringLiteral("Ann Peeters"));
        QCOMPARE(company.value(QStringLiteral("email")).toString(), QStringLiteral("ann@bakery.example"));
        QCOMPARE(company.value(QStringLiteral("phone")).toString(), QStringLiteral("+32 470 12 34 56"));
        QCOMPARE(company.value(QStringLiteral("language")).toString(), QStringLiteral("nl"));
        // Also not set by filled, so this is the item a new form starts with. The data rows of
        // theBillingItemChoosesTheModules build on the same default.
        QCOMPARE(company.value(QStringLiteral("billItemId")).toString(), QStringLiteral("OV.DBF"));

        const QList<QJsonObject> users =
            server->records(QStringLiteral("adminuser"), QStringLiteral("login"), "W-ONE-admin");
        QCOMPARE(users.size(), 1);
        const qint64 userId = users.first().value(QStringLiteral("sqlId")).toInteger();
        QCOMPARE(users.first().value(QStringLiteral("company_Id")).toInteger(), companyId);
        QCOMPARE(users.first().value(QStringLiteral("role")).toInteger(), 1002);

        // Searched by the company's id instead of by name, which proves the database hangs under
        // this company and that it has no second one.
        const QList<QJsonObject> databases =
            server->records(QStringLiteral("admindatabase"), QStringLiteral("company_Id"), companyId);
        QCOMPARE(databases.size(), 1);
        const QJsonObject &database = databases.first();
        const qint64 databaseId = database.value(QStringLiteral("sqlId")).toInteger();
        QCOMPARE(database.value(QStringLiteral("name")).toString(), QStringLiteral("W-ONE-db"));
        QCOMPARE(database.value(QStringLiteral("type")).toString(), QStringLiteral("peppol"));
        QCOMPARE(database.value(QStringLiteral("modules")).toString(), QStringLiteral("IL"));
        // filled leaves db.initialCatalog alone and the database's name stands in for it. The VAT
        // number checked next was entered once, for the company, and is expected on the database
        // as well.
        QCOMPARE(database.value(QStringLiteral("initialCatalog")).toString(), QStringLiteral("W-ONE-db"));
        QCOMPARE(database.value(QStringLiteral("vatNumber")).toString(), QStringLiteral("0123456789"));

        // Searched by user; its database_Id must then be the database found through the company.
        // Together these checks close the chain from company to user and database, and from user
        // to database.
        const QList<QJsonObject> links =
            server->records(QStringLiteral("adminuser_database"), QStringLiteral("user_Id"), userId);
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().value(QStringLiteral("database_Id")).toInteger(), databaseId);

        // Each one is in the local store, known to the cloud, with nothing left to export.
        const std::optional<AdminUser> user = local<AdminUser>(userId);
        QVERIFY(user);
        QVERIFY(!user->isToSynchronize);
        // The form is given no period: the expected end is the last second of 2099, while the
        // start only has to be a valid moment.
        QCOMPARE(user->stop.toQDateTime(), QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)));
        QVERIFY(user->start.isValid());
        // The first look-up guards the second: && stops at an empty optional before its flag is
        // read.
        QVERIFY(local<AdminCompany>(companyId) && !local<AdminCompany>(companyId)->isToSynchronize);
        QVERIFY(local<AdminDatabase>(databaseId) && !local<AdminDatabase>(databaseId)->isToSynchronize);
        const qint64 linkId = links.first().value(QStringLiteral("sqlId")).toInteger();
        QVERIFY(local<AdminUserDatabase>(linkId) && !local<AdminUserDatabase>(linkId)->isToSynchronize);
    }

    // A blank part must not leave a stray space behind: "" and "Peeters" give "Peeters", not "
    // Peeters".
    void theContactIsTheUsersName_data() {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("contact");
        QTest::newRow("both") << "Ann"
                              << "Peeters"
                              << "Ann Peeters";
        QTest::newRow("first name alone") << "Ann"
                                          << ""
                                          << "Ann";
        QTest::newRow("last name alone") << ""
                                         << "Peeters"
                                         << "Peeters";
    }
    void theContactIsTheUsersName() {
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        // The rows share one server, so each needs its own code. Four letters of the row's name
        // are enough here: W-C-both, W-C-firs and W-C-last. A new row must differ within those
        // four letters.
        const QString code = QStringLiteral("W-C-") + QString::fromLatin1(QTest::currentDataTag()).left(4);
        const GenResult saved = waitForTask(wizard.genFormSave(filled(code, firstName, lastName), 0, 0));
        const qint64 companyId = saved.id;
        QVERIFY2(companyId > 0, qPrintable(saved.error));
        // Compares with the "contact" column of the current row.
        QTEST(local<AdminCompany>(companyId)->contact, "contact");
    }

    // Each step failing: the message names the step, what came before stays created and stored, and
    // saving the same form again goes on from there. A refused request created nothing; a lost
    // answer ("drop") comes after the cloud created the record, which the next try finds and takes.
    void aFailedStepResumesWithoutDuplicates_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("step");
        // Listed in the order in which the save creates the records. The number tells the test how
        // much to expect afterwards: when step n fails, n - 1 records are in the local store.
        const QList<std::tuple<const char *, const char *, int>> steps{
            {"admincompany", "Error when saving the company", 1},
            {"adminuser", "Error when saving the user", 2},
            {"admindatabase", "Error when saving the database", 3},
            {"adminuser_database", "Error when linking the user to the database", 4}};
        // Four targets with two faults each give eight rows, named like "adminuser drop".
        for (const auto &[target, message, step] : steps)
            for (const char *fault : {"fail", "drop"})
                QTest::addRow("%s %s", target, fault) << target << fault << message << step;
    }
    void aFailedStepResumesWithoutDuplicates() {
        QFETCH(QString, target);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, step);
        // Step and fault make the code unique to the row, for example W-F2-drop, so a row cannot
        // meet the records of another.
        const QString code = QStringLiteral("W-F%1-%2").arg(step).arg(fault);
        // Kept for both saves below: passing the same form again is what makes the second save a
        // continuation.
        const GenControls controls = filled(code);
        QJsonObject switchOn{{QStringLiteral("target"), target}};
        // A refusal needs a status to answer with; a dropped answer is described by its target
        // alone.
        if (fault == QLatin1String("fail"))
            switchOn.insert(QStringLiteral("status"), 503);
        QVERIFY(server->setFaults({{fault, switchOn}}));
        const GenResult refused = waitForTask(wizard.genFormSave(controls, 0, 0));
        QCOMPARE(refused.id, 0);
        QVERIFY2(refused.error.startsWith(message + QStringLiteral(": ")), qPrintable(refused.error));
        // The 2 is the length of ": ", so a message that names the step but gives no cause after
        // it does not pass.
        QVERIFY(refused.error.size() > message.size() + 2);

        // Stored locally: the records of the steps before.
        const auto company =
            LocalStoreService::get().collection<AdminCompany>().query().equal("code", code).findFirst();
        // With step 3 failing, for example, the company is there, with one user and no database.
        // With step 1 there is no company row even for "drop": the cloud has the record, but the
        // answer that carries its id was lost.
        QCOMPARE(company.has_value(), step > 1);
        if (company) {
            // The rows refer to their company by its cloud id, hence externalIntId and not a local
            // key.
            QCOMPARE(LocalStoreService::get()
                         .collection<AdminUser>()
                         .query()
                         .equal("companyId", company->externalIntId)
                         .count(),
                     step > 2 ? 1 : 0);
            QCOMPARE(LocalStoreService::get()
                         .collection<AdminDatabase>()
                         .query()
                         .equal("companyId", company->externalIntId)
                         .count(),
                     step > 3 ? 1 : 0);
        }

        // The faults are not reset in between: the test counts on the fault being spent on the
        // first save, so that the same request now gets through.
        const GenResult saved = waitForTask(wizard.genFormSave(controls, 0, 0));
        const qint64 companyId = saved.id;
        QVERIFY2(companyId > 0, qPrintable(saved.error));
        // This matters most for "drop": the first save already left a record in the cloud, and
        // creating it again would make this 2.
        QCOMPARE(server->records(QStringLiteral("admincompany"), QStringLiteral("code"), code).size(), 1);
        const QList<QJsonObject> users =
            server->records(QStringLiteral("adminuser"), QStringLiteral("company_Id"), companyId);
        QCOMPARE(users.size(), 1);
        const QList<QJsonObject> databases =
            server->records(QStringLiteral("admindatabase"), QStringLiteral("company_Id"), companyId);
        QCOMPARE(databases.size(), 1);
        const QList<QJsonObject> links =
            server->records(QStringLiteral("adminuser_database"), QStringLiteral("user_Id"),
                            users.first().value(QStringLiteral("sqlId")));
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().value(QStringLiteral("database_Id")),
                 databases.first().value(QStringLiteral("sqlId")));
        // All four are in the local store.
        QVERIFY(local<AdminCompany>(companyId));
        QVERIFY(local<AdminUser>(users.first().value(QStringLiteral("sqlId")).toInteger()));
        QVERIFY(local<AdminDatabase>(databases.first().value(QStringLiteral("sqlId")).toInteger()));
        QVERIFY(local<AdminUserDatabase>(links.first().value(QStringLiteral("sqlId")).toInteger()));
    }

    // A correction made after a failed step reaches the records already created, not only the
    // ones still to come.
    void aCorrectionAfterAFailedStepIsKept() {
        const GenControls controls = filled(QStringLiteral("W-C1"));
        // The company step gets through and the user step is refused, so when the form is
        // corrected a company with the old name and the contact "Ann Peeters" exists on both
        // sides.
        QVERIFY(
            server->setFaults({{QStringLiteral("fail"), QJsonObject{{QStringLiteral("target"), "adminuser"},
                                                                    {QStringLiteral("status"), 503}}}}));
        QCOMPARE(waitForTask(wizard.genFormSave(controls, 0, 0)).id, 0);
        set(controls, QStringLiteral("name"), QStringLiteral("Bakery Corrected"));
        set(controls, QStringLiteral("lastName"), QStringLiteral("Maes"));
        const GenResult saved = waitForTask(wizard.genFormSave(controls, 0, 0));
        const qint64 companyId = saved.id;
        QVERIFY2(companyId > 0, qPrintable(saved.error));
        QCOMPARE(local<AdminCompany>(companyId)->name, QStringLiteral("Bakery Corrected"));
        QCOMPARE(local<AdminCompany>(companyId)->contact, QStringLiteral("Ann Maes"));
        // The local row holds the correction as soon as the save returns. Sending it to the cloud
        // may still be under way, so it is waited for before the flag and the cloud's record are
        // checked.
        QVERIFY(BackgroundWorker::waitForAll());
        QVERIFY(!local<AdminCompany>(companyId)->isToSynchronize);
        const QList<QJsonObject> inCloud =
            server->records(QStringLiteral("admincompany"), QStringLiteral("code"), QStringLiteral("W-C1"));
        QCOMPARE(inCloud.size(), 1);
        QCOMPARE(inCloud.first().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Bakery Corrected"));
        QCOMPARE(inCloud.first().value(QStringLiteral("contact")).toString(), QStringLiteral("Ann Maes"));
        const QList<QJsonObject> users =
            server->records(QStringLiteral("adminuser"), QStringLiteral("company_Id"), companyId);
        QCOMPARE(users.size(), 1);
        // The user is created only by the second save and so takes the corrected name directly.
        QCOMPARE(users.first().value(QStringLiteral("lastName")).toString(), QStringLiteral("Maes"));
    }

    // A lost answer, an import that brings the cloud's copy meanwhile, then a correction of the very
    // field the look-up once matched on: one record in the cloud, one row here, the correction in both.
    void aLostAnswerWithAnImportBetweenAndACorrection_data() {
        // `field` names the control in the form and `cloudField` the key in the cloud's record.
        // They differ for the database, which is db.name in the form and name in the cloud.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("cloudField");
        QTest::newRow("company") << "admincompany"
                                 << "code"
                                 << "code";
        QTest::newRow("user") << "adminuser"
                              << "login"
                              << "login";
        QTest::newRow("database") << "admindatabase"
                                  << "db.name"
                                  << "name";
    }
    void aLostAnswerWithAnImportBetweenAndACorrection() {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, cloudField);
        const QString code = QStringLiteral("W-L-") + table;
        const GenControls controls = filled(code);
        QVERIFY(
            server->setFaults({{QStringLiteral("drop"), QJsonObject{{QStringLiteral("target"), table}}}}));
        QCOMPARE(waitForTask(wizard.genFormSave(controls, 0, 0)).id, 0);
        // Clears the faults and leaves the records, so the import can fetch the one whose answer
        // was lost. The store then holds a row that the wizard did not put there itself.
        QVERIFY(server->setFaults({{QStringLiteral("reset"), true}}));
        waitForTask(LocalStoreImport::importAll(true));
        QVERIFY(BackgroundWorker::waitForAll());
        // W-L-admincompany becomes W-L-admincompany-2, for example. A look-up by the new value
        // finds nothing in the cloud, so a save that relied on it would create a second record.
        const QString corrected = Field::getControl(controls, field)->value.toString() + QStringLiteral("-2");
        set(controls, field, corrected);

        const GenResult saved = waitForTask(wizard.genFormSave(controls, 0, 0));
        const qint64 companyId = saved.id;
        QVERIFY2(companyId > 0, qPrintable(saved.error));
        QVERIFY(BackgroundWorker::waitForAll());
        // A duplicate could carry the old or the new value, so the records are gathered through
        // their parent: the reseller for a company, the company for a user or a database.
        const QString parentKey = table == QLatin1String("admincompany") ? QStringLiteral("reseller_Id")
                                                                         : QStringLiteral("company_Id");
        const qint64 parent =
            table == QLatin1String("admincompany") ? local<AdminCompany>(companyId)->resellerId : companyId;
        QList<QJsonObject> ours;
        // The reseller may have other companies, so those are narrowed to the old and the new
        // code. Users and databases are already limited to this test's company and are all
        // counted.
        for (const QJsonObject &record : server->records(table, parentKey, parent))
            if (table != QLatin1String("admincompany") ||
                QStringList{code, corrected}.contains(record.value(cloudField).toString()))
                ours << record;
        QCOMPARE(ours.size(), 1);
        // The correction may reach the cloud after the save has returned, so the server is asked
        // again for up to 20 seconds. value(0) of an empty list is an empty object, so a missing
        // record counts as not yet equal.
        QTRY_COMPARE_WITH_TIMEOUT(
            server->records(table, QStringLiteral("sqlId"), ours.first().value(QStringLiteral("sqlId")))
                .value(0)
                .value(cloudField)
                .toString(),
            corrected, 20000);
        const qint64 sqlId = ours.first().value(QStringLiteral("sqlId")).toInteger();
        // Each table has its own row type, so the count is written out per type. A count of 2
        // would mean that the imported row and one added by the wizard both stayed.
        const auto rows = [sqlId, &table]() -> qint64 {
            Store &store = LocalStoreService::get();
            if (table == QLatin1String("admincompany"))
                return store.collection<AdminCompany>().query().equal("externalIntId", sqlId).count();
            if (table == QLatin1String("adminuser"))
                return store.collection<AdminUser>().query().equal("externalIntId", sqlId).count();
            return store.collection<AdminDatabase>().query().equal("externalIntId", sqlId).count();
        };
        QCOMPARE(rows(), qint64(1));
        const QString stored = table == QLatin1String("admincompany") ? local<AdminCompany>(sqlId)->code
                               : table == QLatin1String("adminuser")  ? local<AdminUser>(sqlId)->login
                                                                      : local<AdminDatabase>(sqlId)->name;
        QCOMPARE(stored, corrected);
    }

    // Another form is another customer: it does not continue the first one's records.
    void aNewFormStartsAfresh() {
        const GenControls first = filled(QStringLiteral("W-A1"));
        // The first customer stops at the third step, with a company and a user made and the
        // database's answer lost. That leaves something unfinished which the next save, through
        // the same wizard, must not pick up.
        QVERIFY(server->setFaults(
            {{QStringLiteral("drop"), QJsonObject{{QStringLiteral("target"), "admindatabase"}}}}));
        QCOMPARE(waitForTask(wizard.genFormSave(first, 0, 0)).id, 0);
        const GenResult saved = waitForTask(wizard.genFormSave(filled(QStringLiteral("W-A2")), 0, 0));
        const qint64 second = saved.id;
        QVERIFY2(second > 0, qPrintable(saved.error));
        QCOMPARE(local<AdminCompany>(second)->code, QStringLiteral("W-A2"));
        QCOMPARE(server->records(QStringLiteral("adminuser"), QStringLiteral("company_Id"), second).size(),
                 1);
    }

    // A server of "0" counts as none and "7" as one. Without a server the check asks for a
    // connection string, then for the password placeholder in it, then for a password; with one it
    // asks for the name in the cloud.
    void missingConnectionDetailsCreateNothing_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("initialCatalog");
        QTest::addColumn<QString>("message");
        QTest::newRow("no server, no connection string")
            << "sql-server"
            << "0"
            << ""
            << ""
            << ""
            << "You have to define a connection string if you do not define a server";
        QTest::newRow("no password placeholder")
            << "sql-server"
            << "0"
            << "Server=db;Password=secret;"
            << "secret"
            << ""
            << "The connection string should contain \";Password={your_password};\"";
        QTest::newRow("no password") << "dravel"
                                     << "0"
                                     << "Server=db;Password={your_password};"
                                     << ""
                                     << ""
                                     << "You have to define a password if you do not define a server";
        QTest::newRow("server without cloud name")
            << "dravel"
            << "7"
            << ""
            << ""
            << ""
            << "The \"database name in the cloud\" has to be defined if server is defined";
    }
    void missingConnectionDetailsCreateNothing() {
        QFETCH(QString, type);
        QFETCH(QString, message);
        // Two rows get the same code, W-M-no pas. That works because no row creates a company.
        const QString code = QStringLiteral("W-M-") + QString::fromLatin1(QTest::currentDataTag()).left(6);
        const GenControls c = filled(code);
        set(c, QStringLiteral("db.type"), type);
        // From here on `server` is the text from the row and hides the member, so the process is
        // reached through this->server below.
        QFETCH(QString, server);
        set(c, QStringLiteral("db.server"), server);
        QFETCH(QString, connectionString);
        set(c, QStringLiteral("db.connectionString"), connectionString);
        QFETCH(QString, password);
        set(c, QStringLiteral("db.password"), password);
        QFETCH(QString, initialCatalog);
        set(c, QStringLiteral("db.initialCatalog"), initialCatalog);
        QCOMPARE(waitForTask(wizard.genFormSave(c, 0, 0)), GenResult::failed(message));
        // The company is the first record a save creates, so finding none shows that the check
        // came before the creating steps.
        QVERIFY(
            this->server->records(QStringLiteral("admincompany"), QStringLiteral("code"), code).isEmpty());
    }

    void aTakenCodeIsRefused() {
        // The two calls of filled make two forms, so the second save is not a resume and the
        // existing code counts as taken.
        QVERIFY(waitForTask(wizard.genFormSave(filled(QStringLiteral("W-T")), 0, 0)).id > 0);
        QCOMPARE(waitForTask(wizard.genFormSave(filled(QStringLiteral("W-T")), 0, 0)),
                 GenResult::failed(QStringLiteral("There is already a company with the code 'W-T'")));
        QCOMPARE(server->records(QStringLiteral("admincompany"), QStringLiteral("code"), "W-T").size(), 1);
    }

    // A new billing item chooses the modules; the check runs again at every save, and then leaves
    // the modules ticked since as they are.
    void theBillingItemChoosesTheModules_data() {
        QTest::addColumn<QString>("before"); // an item chosen (and checked) first
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("modules");
        QTest::addColumn<QString>("answer");
        const QString update = QStringLiteral("{CMD:UPDATE_CONTROLS}");
        QTest::newRow("mono") << ""
                              << "OV.MONO"
                              << "" << update;
        QTest::newRow("multi") << ""
                               << "OV.MULTI"
                               << "" << update;
        QTest::newRow("light") << ""
                               << "OV.LIGHT"
                               << "IL" << update;
        // Here the item really changes, from OV.MONO to OV.DBF, so the L ticked in between is
        // replaced by IL.
        QTest::newRow("peppol dbf") << "OV.MONO"
                                    << "OV.DBF"
                                    << "IL" << update;
        QTest::newRow("none keeps them") << ""
                                         << ""
                                         << "L"
                                         << "";
        QTest::newRow("the same item at save keeps them") << "OV.MONO"
                                                          << "OV.MONO"
                                                          << "L" << update;
        // OV.DBF is what a new form starts with, so choosing it without an earlier check is no
        // change and the L stays.
        QTest::newRow("the first item at save keeps them") << ""
                                                           << "OV.DBF"
                                                           << "L" << update;
    }
    void theBillingItemChoosesTheModules() {
        QFETCH(QString, before);
        QFETCH(QString, item);
        const GenControls c = form();
        QCOMPARE(Field::getControlValue(c, ModulesPopup::popup).toString(), QStringLiteral("IL"));
        const GenControlPtr control = Field::getControl(c, QStringLiteral("billItemId"));
        // Checking the first item lets the check below tell a changed item from a repeated one.
        // Whatever modules it sets are overwritten with L right after.
        if (!before.isEmpty()) {
            set(c, QStringLiteral("billItemId"), before);
            waitForTask(control->validate(c, nullptr));
        }
        set(c, QStringLiteral("popupModules"), QStringLiteral("L"));
        set(c, QStringLiteral("billItemId"), item);
        QFETCH(QString, answer);
        QCOMPARE(waitForTask(control->validate(c, nullptr)), GenAnswer::read(answer));
        QTEST(Field::getControlValue(c, ModulesPopup::popup).toString(), "modules");
    }

    // The connection controls are shown only for the types that need them.
    void theTypeShowsTheConnectionControls_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("shown");
        QTest::newRow("peppol") << "peppol" << false;
        QTest::newRow("local only") << "local-only" << false;
        QTest::newRow("dravel") << "dravel" << true;
        QTest::newRow("sql server") << "sql-server" << true;
    }
    void theTypeShowsTheConnectionControls() {
        QFETCH(QString, type);
        QFETCH(bool, shown);
        const GenControls c = form();
        // Before a type is set the connection string is hidden, so the rows that expect true prove
        // that the check shows it.
        QVERIFY(!Field::getControl(c, QStringLiteral("db.connectionString"))->isVisible);
        QVERIFY(Field::getControl(c, QStringLiteral("db.password"))->isPassword);
        set(c, QStringLiteral("db.type"), type);
        // Setting the value alone changes nothing else; the type's own check receives the whole
        // form and switches the other controls.
        waitForTask(Field::getControl(c, QStringLiteral("db.type"))->validate(c, nullptr));
        // Four fields and the explanation of each: a field and its text must appear and vanish
        // together.
        for (const char *field :
             {"db.server", "db.explain_server", "db.connectionString", "db.explain_connectionString",
              "db.password", "db.explain_password", "db.initialCatalog", "db.explain_initialCatalog"})
            QCOMPARE(Field::getControl(c, QLatin1String(field))->isVisible, shown);
    }
};

// The class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included below, or the program does not link.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
