#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TempStore.h"
#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/TaskWait.h"
#include "cloud/BaseDAO.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"

#include <QTest>

// Import and export exclude each other through the journal's windows, and a refused export is
// retried by one timer at most. The journal entries of "other runs" are written here directly;
// the clock is moved instead of waiting.
namespace {
using L = SynchronizationLDAO;
constexpr qint64 kSecond = 1000000;

Synchronization runningEntry(Store &store, SynchronizationType type) {
    Synchronization entry = type == SynchronizationType::import ? L::newImport() : L::newExport();
    waitForTask(L::start(store, entry));
    return entry;
}

void flagOneCompany(Store &store) {
    AdminCompany company;
    company.externalIntId = 1;
    company.name = QStringLiteral("Flagged");
    company.isToSynchronize = true;
    store.collection<AdminCompany>().put(company);
}
} // namespace

class TestSyncEngines : public QObject {
    Q_OBJECT

    CloudServerProcess server{CloudServerProcess::Options{3, QStringLiteral("admin"), false, {}}};

private slots:
    void initTestCase() {
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        SessionService::setBaseUrl(server.baseUrl());
        SessionService::apiParam().dbToken = server.login();
    }
    void init() { Clock::setFixed(DateTime::currentDateTime()); }
    void cleanup() {
        LocalStoreExport::cancelPendingRetry();
        Clock::reset();
        QVERIFY(BackgroundWorker::waitForAll());
    }

    // Which earlier run (its age, whether a large table is still in its initial import) lets a
    // new import start: a crashed worker's entry stops counting once its window has passed.
    void importWindows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("initialTablePending");
        QTest::addColumn<QString>("refusal");
        const int import = int(SynchronizationType::import);
        const int exportRun = int(SynchronizationType::export_);
        QTest::newRow("export 30 s ago")
            << exportRun << 30 << false << QStringLiteral("WRN:-> export is running, try again later");
        QTest::newRow("export 61 s ago") << exportRun << 61 << false << QString();
        QTest::newRow("import 30 s ago")
            << import << 30 << false << QStringLiteral("WRN:-> import is running, try again later");
        QTest::newRow("import 61 s ago") << import << 61 << false << QString();
        QTest::newRow("initial import 61 s ago")
            << import << 61 << true << QStringLiteral("WRN:-> import is running, try again later");
        QTest::newRow("initial import 601 s ago") << import << 601 << true << QString();
    }
    void importWindows() {
        QFETCH(int, type);
        QFETCH(int, ageSeconds);
        QFETCH(bool, initialTablePending);
        QFETCH(QString, refusal);
        TempStore temp;
        runningEntry(temp.store(), SynchronizationType(type));
        if (initialTablePending)
            SettingsService::saveSettingSync(BaseDAO::keyIsInitialImport(QStringLiteral("admindevice")),
                                             true);
        Clock::advanceUsecs(ageSeconds * kSecond);
        const QList<TableToImport> tables = waitForTask(LocalStoreImport::_listTables(false));
        LogCapture log;
        const bool allowed =
            waitForTask(LocalStoreImport::_isSyncAllowed(false, SessionService::apiParam(), tables));
        QCOMPARE(allowed, refusal.isEmpty());
        if (!refusal.isEmpty())
            QVERIFY2(log.lines().contains(refusal), qPrintable(log.lines().join(u'\n')));
    }

    // Two saves in quick succession: the second finds the export running and schedules a retry
    // in 10 s; a later one finding an import replaces it by its own of 30 s; an export that
    // starts cancels whatever was pending. Refused calls store no export entry.
    void exportRetries() {
        TempStore temp;
        Store &store = temp.store();
        flagOneCompany(store);
        Synchronization exporting = runningEntry(store, SynchronizationType::export_);
        LogCapture log;
        QVERIFY(!waitForTask(LocalStoreExport::exportAll()));
        QCOMPARE(LocalStoreExport::pendingRetrySeconds(), 10);
        QVERIFY(log.lines().contains(QStringLiteral("WRN:-> export is running, trying again in 10 seconds")));
        QVERIFY(!waitForTask(LocalStoreExport::exportAll()));
        QCOMPARE(LocalStoreExport::pendingRetrySeconds(), 10);

        waitForTask(L::end(store, exporting, SynchronizationStatus::failed));
        Synchronization importing = runningEntry(store, SynchronizationType::import);
        QVERIFY(!waitForTask(LocalStoreExport::exportAll(true)));
        QCOMPARE(LocalStoreExport::pendingRetrySeconds(), 30);
        QVERIFY(log.lines().contains(QStringLiteral("WRN:-> import is running, trying again in 30 seconds")));
        QCOMPARE(store.collection<Synchronization>().count(), 2); // the two entries written here

        waitForTask(L::end(store, importing, SynchronizationStatus::failed));
        const std::optional<Synchronization> started = waitForTask(LocalStoreExport::exportAll());
        QVERIFY(started);
        QVERIFY(started->type == SynchronizationType::export_);
        QCOMPARE(LocalStoreExport::pendingRetrySeconds(), 0);
        Clock::reset();
        QVERIFY(BackgroundWorker::waitForAll());
        QTRY_COMPARE(LocalStoreExport::handoversInFlight(), 0);
    }

    // A retry runs without force: with synchronization switched off it does nothing, even when
    // the call that scheduled it was forced.
    void retryRunsWithoutForce() {
        TempStore temp;
        Store &store = temp.store();
        flagOneCompany(store);
        SettingsService::saveSettingSync(QStringLiteral("synchronize_enabled"), false);
        Synchronization exporting = runningEntry(store, SynchronizationType::export_);
        QVERIFY(!waitForTask(LocalStoreExport::exportAll(true)));
        QCOMPARE(LocalStoreExport::pendingRetrySeconds(), 10);
        waitForTask(L::end(store, exporting, SynchronizationStatus::succeeded));
        LogCapture log;
        QTRY_COMPARE_WITH_TIMEOUT(LocalStoreExport::pendingRetrySeconds(), 0, 15000);
        QTRY_VERIFY(log.lines().contains(QStringLiteral("INF:-> synchronize is not enabled")));
        QCOMPARE(store.collection<AdminCompany>().query().equal("isToSynchronize", true).count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSyncEngines)
#include "tst_sync_engines.moc"
