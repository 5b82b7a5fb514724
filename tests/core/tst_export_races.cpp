#include "CloudServerProcess.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "local/SettingsService.h"
#include "session/SessionService.h"
#include "store/SyncState.h"
#include "sync/BackgroundWorker.h"
#include "sync/ExportRetry.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// A person goes on saving while an export is on its way to the cloud. The cloud answers slowly
// (its delay switch), and the save is made once the cloud has the export's request in hand: the
// moment is the cloud's own log line, not a guess.
namespace {
const QString kCompanies = QStringLiteral("admincompany");

// Read and written in one write transaction, as a save stores a record.
void save(Store &store, qint64 id, const std::function<void(AdminCompany &)> &change) {
    WriteTransaction transaction(store);
    AdminCompany company = store.collection<AdminCompany>().get(id).value();
    change(company);
    company.isToSynchronize = true;
    store.collection<AdminCompany>().put(company);
    transaction.commit();
}
} // namespace

class TestExportRaces : public QObject {
    Q_OBJECT

    CloudServerProcess server{CloudServerProcess::Options{3, QStringLiteral("admin"), false, {}, {}, {}, {}}};
    std::unique_ptr<TempStore> temp;
    AdminCompany company; // as imported

    Store &store() { return temp->store(); }
    QJsonObject inCloud() { return server.record(kCompanies, company.externalIntId); }

    // Another administrator's change, straight into the cloud.
    void changeInTheCloud(const QString &field, const QString &value) {
        QJsonObject record = inCloud();
        record.insert(field, value);
        QVERIFY(server.write(kCompanies, QJsonArray{record}));
    }

    // Whether the cloud has taken the request (its line in the cloud's log after `from`).
    bool cloudReceived(const QString &line, qsizetype from) {
        return server.output().mid(from).contains(line);
    }

    void exportToTheEnd() {
        QVERIFY(waitForTask(LocalStoreExport::exportAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
    }

private slots:
    void initTestCase() {
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        SessionService::setBaseUrl(server.baseUrl());
        SessionService::apiParam().dbToken = server.login();
    }
    void init() {
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        temp = std::make_unique<TempStore>();
        QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
        company = store().collection<AdminCompany>().query().findFirst().value();
    }
    void cleanup() {
        ExportRetry::instance().stop();
        LocalStoreExport::cancelPendingRetry();
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        QVERIFY(BackgroundWorker::waitForAll());
        temp.reset();
    }

    // The export reads the cloud's copy of an edited company that another administrator renamed;
    // while that reading is on its way the user saves another field. The merge is made with the
    // save in it: the saved field reaches the cloud, with the edit and the other's name.
    void saveWhileTheExportReads() {
        changeInTheCloud(QStringLiteral("name"), QStringLiteral("Renamed there"));
        save(store(), company.id, [](AdminCompany &c) { c.phone = QStringLiteral("+32 2 555 10 10"); });
        QVERIFY(server.setFaults({{QStringLiteral("delayMs"), 1500}}));
        const qsizetype from = server.output().size();
        QVERIFY(waitForTask(LocalStoreExport::exportAll(true)));
        QTRY_VERIFY_WITH_TIMEOUT(cloudReceived(QStringLiteral("GET /admincompany "), from), 20000);
        save(store(), company.id, [](AdminCompany &c) { c.address = QStringLiteral("Saved meanwhile 1"); });
        QVERIFY(BackgroundWorker::waitForAll());
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        QCOMPARE(store().collection<AdminCompany>().get(company.id)->address,
                 QStringLiteral("Saved meanwhile 1"));
        if (store().collection<AdminCompany>().get(company.id)->isToSynchronize)
            exportToTheEnd();
        const QJsonObject cloud = inCloud();
        QCOMPARE(cloud.value(QStringLiteral("address")).toString(), QStringLiteral("Saved meanwhile 1"));
        QCOMPARE(cloud.value(QStringLiteral("phone")).toString(), QStringLiteral("+32 2 555 10 10"));
        QCOMPARE(cloud.value(QStringLiteral("name")).toString(), QStringLiteral("Renamed there"));
        QVERIFY(!store().collection<AdminCompany>().get(company.id)->isToSynchronize);
    }

    // The user saves the same field again while its update is on its way: the second value stays
    // marked, and starts from what the cloud received, so the next export sends it without
    // setting the user against their own first value.
    void saveWhileTheUpdateTravels() {
        save(store(), company.id, [](AdminCompany &c) { c.name = QStringLiteral("First value"); });
        QVERIFY(server.setFaults({{QStringLiteral("delayMs"), 1500}}));
        const qsizetype from = server.output().size();
        QVERIFY(waitForTask(LocalStoreExport::exportAll(true)));
        QTRY_VERIFY_WITH_TIMEOUT(cloudReceived(QStringLiteral("POST /admincompany/list "), from), 20000);
        save(store(), company.id, [](AdminCompany &c) { c.name = QStringLiteral("Second value"); });
        QVERIFY(BackgroundWorker::waitForAll());
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        QCOMPARE(inCloud().value(QStringLiteral("name")).toString(), QStringLiteral("First value"));
        const AdminCompany waiting = store().collection<AdminCompany>().get(company.id).value();
        QVERIFY(waiting.isToSynchronize);
        QCOMPARE(waiting.name, QStringLiteral("Second value"));
        QCOMPARE(SyncState::base<AdminCompany>(store().connection(), company.id)->name,
                 QStringLiteral("First value"));

        exportToTheEnd();
        QVERIFY(!SyncState::conflict<AdminCompany>(store().connection(), company.id));
        QCOMPARE(inCloud().value(QStringLiteral("name")).toString(), QStringLiteral("Second value"));
        QVERIFY(!store().collection<AdminCompany>().get(company.id)->isToSynchronize);
    }

    // The export's reading of the cloud's copies finds no cloud (a 5xx, a connection cut): that
    // is a failure like any other of the network, and the edit leaves by itself once it is back.
    void readingFailsThenTheCloudIsBack_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::newRow("503") << QJsonObject{
            {QStringLiteral("fail"), QJsonObject{{QStringLiteral("nth"), 1},
                                                 {QStringLiteral("status"), 503},
                                                 {QStringLiteral("target"), kCompanies}}}};
        QTest::newRow("connection cut")
            << QJsonObject{{QStringLiteral("drop"),
                            QJsonObject{{QStringLiteral("nth"), 1}, {QStringLiteral("target"), kCompanies}}}};
    }
    void readingFailsThenTheCloudIsBack() {
        QFETCH(QJsonObject, fault);
        SettingsService::saveSettingSync(QStringLiteral("export_retry_seconds"), 1);
        ExportRetry::instance().start();
        const QString edited = QStringLiteral("Edited before ") + QLatin1String(QTest::currentDataTag());
        save(store(), company.id, [&edited](AdminCompany &c) { c.contact = edited; });
        QVERIFY(server.setFaults(fault));
        const qsizetype from = server.output().size();
        QVERIFY(waitForTask(LocalStoreExport::exportAll(true)));
        QTRY_VERIFY_WITH_TIMEOUT(cloudReceived(QStringLiteral("GET /admincompany "), from), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(inCloud().value(QStringLiteral("contact")).toString(), edited, 20000);
        QVERIFY(server.output().mid(from).contains(QStringLiteral("POST /admincompany/list 200")));
    }
    // An export that cannot reach the cloud is tried again after twice the delay of the one
    // before, up to the setting, and never beyond a day, whatever the setting says (a delay in
    // milliseconds overflowed an int from 25 days on).
    void backOffDoublesUpToItsLimit_data() {
        QTest::addColumn<qint64>("maxSeconds");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("setting") << qint64(300) << qint64(300);
        QTest::newRow("beyond a day") << qint64(1'000'000'000'000) << ExportRetry::kLongestSeconds;
    }
    void backOffDoublesUpToItsLimit() {
        QFETCH(qint64, maxSeconds);
        QFETCH(qint64, limit);
        SettingsService::saveSettingSync(QStringLiteral("export_retry_seconds"), 10);
        SettingsService::saveSettingSync(QStringLiteral("export_retry_max_seconds"), maxSeconds);
        save(store(), company.id, [](AdminCompany &c) { c.contact = QStringLiteral("Waiting"); });
        ExportRetry &retry = ExportRetry::instance();
        retry.start();
        QSignalSpy scheduled(&retry, &ExportRetry::scheduled);
        const int failures = 30;
        for (int i = 0; i < failures; ++i)
            ExportRetry::reportEnded(false, true);
        QTRY_COMPARE(scheduled.size(), failures);
        qint64 expected = 10;
        for (const QList<QVariant> &delay : scheduled) {
            QCOMPARE(delay.at(0).toLongLong(), expected);
            expected = std::min(expected * 2, limit);
        }
        QCOMPARE(qint64(retry.pendingSeconds()), limit);
    }
};

QTEST_GUILESS_MAIN(TestExportRaces)
#include "tst_export_races.moc"
