/*
 * Drives the device screen against a running cloud server process and a local store, calling the
 * screen's form and list methods as a user interface would and checking both their answers and the
 * stored records. The server is started once and shared, while each test gets its own temporary
 * store and its own login. Most tests put a few companies and devices with fixed ids straight into
 * the store. The rename test instead takes a device that the login brought in and follows the
 * change up to the cloud.
 */
#include "CloudServerProcess.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "screens/UiGenDevice.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Writes to the store that LocalStoreService currently gives, so a TempStore must be in place
// first. Returning the record lets a builder store it and hand it over in one expression.
template <class R> R stored(R record) {
    LocalStoreService::get().collection<R>().put(record);
    return record;
}

// Identifier and prefix are derived from the id, so expected texts can be worked out: 9201 gives
// "ID-9201" and, as 9201 % 100 is 1, "P1". Ids with the same last two digits share a prefix.
AdminDevice device(qint64 sqlId, qint64 companyId, const QString &name, bool deleted = false) {
    AdminDevice d;
    d.externalIntId = sqlId;
    d.companyId = companyId;
    d.name = name;
    d.identifier = QStringLiteral("ID-%1").arg(sqlId);
    d.prefixId = QStringLiteral("P%1").arg(sqlId % 100);
    d.deleted = deleted;
    return stored(d);
}

// The title of a card is the label of the first control in its first column. Each card must have
// both, as first() may not be called on an empty list.
QStringList titles(const QList<GenCard> &cards) {
    QStringList texts;
    for (const GenCard &card : cards)
        texts << card.columns.first().controls.first()->label;
    return texts;
}
} // namespace

// The device screen: listed per company, renamed (and exported at once), never added nor deleted
// here, and leading from each database token to its logs and statistics.
class TestDeviceScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudServerProcess> server;
    // Replaced for each test, so records and edits of one test are not seen by the next; the
    // server above keeps its data for the whole run.
    std::unique_ptr<TempStore> temp;
    UiGenDevice screen;

    void company(qint64 sqlId, const QString &name) {
        AdminCompany c;
        c.externalIntId = sqlId;
        c.name = name;
        stored(c);
    }

private slots:
    void initTestCase() {
        // An empty text means the server is up; otherwise the text is the reason shown when the
        // run stops here.
        const QString failure = CloudServerProcess::startForSession(server, 3);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    void init() {
        temp = std::make_unique<TempStore>();
        QCOMPARE(waitForTask(SessionService::login(server->adminLogin(), server->adminPassword(), false)),
                 QString());
        // Login leaves work in the background. Waiting for it gives each test a settled store,
        // including the devices the rename test looks for.
        QVERIFY(BackgroundWorker::waitForAll());
    }
    void cleanup() {
        // Background work must end before the logout and before the store it may still be using
        // goes away.
        QVERIFY(BackgroundWorker::waitForAll());
        waitForTask(SessionService::logout());
        temp.reset();
    }
    void cleanupTestCase() { server.reset(); }

    void aRenamedDeviceReachesTheCloud() {
        // The form is opened below a company, so a device without one (companyId 0) would not do.
        const std::optional<AdminDevice> found =
            LocalStoreService::get().collection<AdminDevice>().query().notEqual("companyId", 0).findFirst();
        QVERIFY(found);
        GenControls controls =
            waitForTask(screen.genFormGetControls(found->externalIntId, found->companyId, "AdminCompany"));
        QCOMPARE(Field::stringGet(controls, DeviceField::name), found->name);
        QVERIFY(Field::getControl(controls, QStringLiteral("identifier"))->isReadOnly);
        QVERIFY(Field::getControl(controls, QStringLiteral("prefixId"))->isReadOnly);
        Field::stringSet(controls, QStringLiteral("Front desk"), DeviceField::name);
        QCOMPARE(waitForTask(screen.genFormSave(controls, found->externalIntId, found->companyId)).id,
                 found->externalIntId);
        // The save returns before the export has ended; the checks on the sync mark and on the
        // cloud need its outcome.
        QVERIFY(BackgroundWorker::waitForAll());
        // Read again from the store, because `found` is the copy taken before the rename.
        const AdminDevice renamed = *UiGenDevice::findRecord(found->externalIntId);
        QCOMPARE(renamed.name, QStringLiteral("Front desk"));
        QCOMPARE(renamed.modifiedBy, server->adminLogin());
        QVERIFY(!renamed.isToSynchronize);
        // Stays empty when the cloud's answer doesn't hold the device, so the comparison fails in
        // that case too.
        QString cloudName;
        for (const QJsonValue &v :
             QJsonDocument::fromJson(
                 server->request("GET", QStringLiteral("admindevice"), {}, server->login()).body)
                 .array())
            if (v.toObject().value(QStringLiteral("sqlId")).toInteger() == found->externalIntId)
                cloudName = v.toObject().value(QStringLiteral("name")).toString();
        QCOMPARE(cloudName, QStringLiteral("Front desk"));
    }

    void devicesAreNeitherAddedNorDeleted() {
        company(9100, QStringLiteral("Bakery"));
        // Id 0 asks for the form of a new device: the answer is a single control that carries the
        // explanation instead of input fields.
        const GenControls add = waitForTask(screen.genFormGetControls(0, 9100, "AdminCompany"));
        QCOMPARE(add.size(), 1);
        QCOMPARE(add.first()->label,
                 QStringLiteral("You cannot add a device manually. It's done automatically "
                                "when the device initialize it's access"));
        QCOMPARE(waitForTask(screen.genFormSave(add, 0, 9100)),
                 GenResult::failed(QStringLiteral("You cannot add manually a device")));
        const AdminDevice till = device(9201, 9100, QStringLiteral("Till"));
        QCOMPARE(waitForTask(screen.genFormDelete(till.externalIntId)),
                 GenResult::failed(QStringLiteral("You cannot delete the device")));
        QVERIFY(!UiGenDevice::findRecord(9201)->deleted);
    }

    // Each row has one wrong id and one that exists, so the message shows which of the two checks
    // refused the save.
    void savingFails_data() {
        QTest::addColumn<qint64>("deviceId");
        QTest::addColumn<qint64>("parentId");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown device") << qint64(9999) << qint64(9100) << "ERROR: device id 9999 not found";
        QTest::newRow("unknown company") << qint64(9201) << qint64(9999) << "company not defined";
    }
    void savingFails() {
        QFETCH(qint64, deviceId);
        QFETCH(qint64, parentId);
        company(9100, QStringLiteral("Bakery"));
        device(9201, 9100, QStringLiteral("Till"));
        GenControls controls{
            Field::stringControl(QStringLiteral("name"), QStringLiteral("Name"), 50, "Renamed")};
        QFETCH(QString, message);
        QCOMPARE(waitForTask(screen.genFormSave(controls, deviceId, parentId)), GenResult::failed(message));
        // Device 9201 is the target only in the "unknown company" row, where this proves that the
        // refusal came before anything was written.
        QCOMPARE(UiGenDevice::findRecord(9201)->name, QStringLiteral("Till"));
    }

    void eachTokenLeadsToItsLogsAndStatistics() {
        company(9100, QStringLiteral("Bakery"));
        const AdminDevice till = device(9201, 9100, QStringLiteral("Till"));
        int tokenId = 9300;
        // Database 9401 appears twice, under live token 9301 and deleted token 9304, so a deleted
        // token that slipped through would show up as a second "Shop".
        for (auto [databaseId, deleted] : {std::pair{9401, false}, std::pair{9402, false},
                                           std::pair{9499, false}, std::pair{9401, true}}) {
            AdminDatabaseToken token;
            token.externalIntId = ++tokenId;
            token.deviceId = till.externalIntId;
            token.databaseId = databaseId;
            token.deleted = deleted;
            stored(token);
        }
        for (auto [id, name] : {std::pair{9401, "Shop"}, std::pair{9402, "Accounts"}}) {
            AdminDatabase database;
            database.externalIntId = id;
            database.name = QLatin1String(name);
            stored(database);
        }
        // 9499 is not in the store, and the fourth token is deleted: no buttons for them.
        const GenControls controls =
            waitForTask(screen.genFormGetControls(till.externalIntId, 9100, "AdminCompany"));
        for (auto [prefix, table] :
             {std::pair{"btnLog", "AdminLog"}, std::pair{"btnStatistics", "AdminStatistics"}}) {
            QStringList labels;
            for (const GenControlPtr &control : controls)
                if (control->fieldName.startsWith(QLatin1String(prefix))) {
                    QCOMPARE(control->childTableName, QLatin1String(table));
                    QCOMPARE(control->buttonType, GenButtonType::childTable);
                    // The label names the database while parentId is the token's id: token 9301 on
                    // database 9401 gives "Shop/9301".
                    labels << control->label + QLatin1Char('/') + QString::number(control->parentId);
                }
            QCOMPARE(labels, (QStringList{"Shop/9301", "Accounts/9302"}));
        }
        QVERIFY(Field::getControl(controls, QStringLiteral("name")));
    }

    void aCompanysDevicesAreListedByName_data() {
        QTest::addColumn<qint64>("parentId");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        // "office pc" comes first only when case is ignored, since a plain comparison puts capital
        // T before small o. The devices are stored as "Till 2", "Till 1", "office pc", so neither
        // storing order nor id order passes.
        QTest::newRow("the company's") << qint64(9100) << "" << QStringList{"office pc", "Till 1", "Till 2"};
        QTest::newRow("searched, any case") << qint64(9100) << "TILL" << QStringList{"Till 1", "Till 2"};
        QTest::newRow("searched, nothing") << qint64(9100) << "printer" << QStringList{};
    }
    void aCompanysDevicesAreListedByName() {
        QFETCH(qint64, parentId);
        QFETCH(QString, search);
        company(9100, QStringLiteral("Bakery"));
        company(9101, QStringLiteral("Butcher"));
        device(9201, 9100, QStringLiteral("Till 2"));
        device(9202, 9100, QStringLiteral("Till 1"));
        device(9203, 9100, QStringLiteral("office pc"));
        // Deleted, and it matches the "TILL" search, so it must be left out by its flag; "Till 9"
        // below must be left out by its company.
        device(9204, 9100, QStringLiteral("Till 0"), true);
        device(9205, 9101, QStringLiteral("Till 9"));
        const QList<GenCard> cards =
            waitForTask(screen.genListGetCards({}, search, std::nullopt, parentId, "AdminCompany"));
        QTEST(titles(cards), "shown");
    }

    void titlesAndCards() {
        company(9100, QStringLiteral("Bakery"));
        const AdminDevice till = device(9201, 9100, QStringLiteral("Till"));
        QCOMPARE(waitForTask(screen.genListGetTitle(9100, "AdminCompany")),
                 QStringLiteral("devices of Bakery"));
        QCOMPARE(waitForTask(screen.genListGetTitle(0, QString())), QStringLiteral("devices"));
        QCOMPARE(waitForTask(screen.genFormGetTitle(till.externalIntId, 9100, "AdminCompany")),
                 QStringLiteral("modify device of Bakery"));
        const GenCard card = waitForTask(screen.genListGetCard(till.externalIntId, 9100));
        QCOMPARE(card.id, till.externalIntId);
        QCOMPARE(card.columns.first().controls.at(1)->label, QStringLiteral("ID-9201 - P1"));
        // An unknown device gives a card with id 0 rather than an error.
        QCOMPARE(waitForTask(screen.genListGetCard(9999, 0)).id, 0);
        QCOMPARE(screen.getDropdownDisplay(9201), QStringLiteral("Till"));
        QCOMPARE(screen.getDropdownDisplay(9999), QStringLiteral("device id 9999 not found"));
    }
};

QTEST_MAIN(TestDeviceScreen)
#include "tst_device_screen.moc"
