/*
 * Tests the automatic synchronization scheduler with one cloud server process for the whole class,
 * and a new store and sign-in for each test. The scheduler is a single shared instance, so a test
 * starts it itself and cleanup stops it again. Ticks come either from the saved
 * synchronize_frequency setting or from direct calls to tick().
 */
#include "CloudServerProcess.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "session/AutoSynchronization.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"

#include <QSignalSpy>
#include <QTest>

// The frequency chosen for the automatic synchronization, against the reference cloud: an edit
// made locally goes out at the next tick, a tick is skipped while a run goes on, 0 means none.
class TestAutoSync : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudServerProcess> server;
    std::unique_ptr<TempStore> temp;

    AutoSynchronization &scheduler() { return AutoSynchronization::instance(); }

private slots:
    void initTestCase() {
        const QString failure = CloudServerProcess::startForSession(server, 20);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    void init() {
        temp = std::make_unique<TempStore>();
        QCOMPARE(waitForTask(SessionService::login(server->adminLogin(), server->adminPassword(), false)),
                 QString());
        // Lets background runs left by the sign-in end first, as a run still going on would make a
        // tick be skipped.
        QVERIFY(BackgroundWorker::waitForAll());
    }
    void cleanup() {
        // The order matters: stopping first keeps new ticks from starting runs, the wait lets
        // current ones end, and only then are the session and the store taken away.
        scheduler().stop();
        QVERIFY(BackgroundWorker::waitForAll());
        waitForTask(SessionService::logout());
        temp.reset();
    }
    void cleanupTestCase() { server.reset(); }

    void frequencyTakesEffectWhenSaved_data() {
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("scheduled");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("every 30 seconds") << 30 << 30;
        QTest::newRow("every hour") << 3600 << 3600;
        // Values out of range are not clamped: 7200 and -5 both count as 0, no ticks.
        QTest::newRow("more than an hour") << 7200 << 0;
        QTest::newRow("negative") << -5 << 0;
    }
    void frequencyTakesEffectWhenSaved() {
        QFETCH(int, saved);
        QFETCH(int, scheduled);
        // 120 is in no row, so the later comparison passes only once the scheduler has taken up
        // the newly saved value.
        SettingsService::saveSettingSync(QStringLiteral("synchronize_frequency"), 120);
        scheduler().start();
        QCOMPARE(scheduler().frequency(), 120);
        SettingsService::saveSettingSync(QStringLiteral("synchronize_frequency"), saved);
        QTRY_COMPARE(scheduler().frequency(), scheduled);
        scheduler().stop();
        QCOMPARE(scheduler().frequency(), 0);
    }

    void editGoesOutAtTheNextTick() {
        Store &store = LocalStoreService::get();
        AdminCompany company = store.collection<AdminCompany>().query().orderBy("id").limit(1).find().first();
        company.name = QStringLiteral("Renamed between two ticks");
        company.isToSynchronize = true;
        // Stored directly with its export mark and no export started, so the edit is left for a
        // tick to send.
        store.collection<AdminCompany>().put(company);

        QSignalSpy started(&scheduler(), &AutoSynchronization::started);
        SettingsService::saveSettingSync(QStringLiteral("synchronize_frequency"), 1);
        scheduler().start();
        QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 10000);
        QVERIFY(BackgroundWorker::waitForAll());
        // The cleared mark shows the export was completed; the name check after it shows the edit
        // was not replaced by the cloud's value.
        QTRY_VERIFY_WITH_TIMEOUT(!store.collection<AdminCompany>().get(company.id)->isToSynchronize, 10000);
        QCOMPARE(store.collection<AdminCompany>().get(company.id)->name, company.name);
    }

    void tickIsSkippedWhileARunGoesOn() {
        Store &store = LocalStoreService::get();
        scheduler().start();
        QSignalSpy started(&scheduler(), &AutoSynchronization::started);
        // A saved, unfinished export record is enough to count as a run going on, with no worker
        // behind it; deleting it frees the next tick.
        Synchronization running = SynchronizationLDAO::newExport();
        SynchronizationLDAO::saveSync(store, running);
        QVERIFY(!scheduler().tick());
        QVERIFY(started.isEmpty());
        SynchronizationLDAO::deleteSync(store, running);
        QVERIFY(scheduler().tick());
        QCOMPARE(started.size(), 1);
        scheduler().stop();
        QVERIFY(!scheduler().tick());
    }

    void signOutStopsTheTicks() {
        SettingsService::saveSettingSync(QStringLiteral("synchronize_frequency"), 30);
        scheduler().start();
        // Checked before the sign-out, so that the inactive state afterwards is known to come from
        // it.
        QVERIFY(scheduler().isActive());
        waitForTask(SessionService::logout());
        QVERIFY(!scheduler().isActive());
        QCOMPARE(scheduler().frequency(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAutoSync)
#include "tst_autosync.moc"
