#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TempStore.h"
#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "cloud/BaseDAO.h"
#include "cloud/TableLastSyncLDAO.h"
#include "local/RunLock.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "session/SessionService.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"

#include <QLockFile>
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

    // After a run every table keeps where it stands: the cloud's change-tracking version and the
    // date to ask from next time (the newest record's, one millisecond past it after an import
    // by change). The next run by change announces only the tables that changed.
    void savedPositions() {
        TempStore temp;
        Store &store = temp.store();
        QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
        const qint64 version =
            waitForTask(TableLastSyncLDAO::getChangeTrackingCurrentVersion(SessionService::apiParam()));
        const auto newest = [&store]<class R>() {
            DateTime date;
            for (const R &record : store.collection<R>().query().find())
                date = std::max(date, record.modified);
            return date;
        };
        const auto position = [&store](const QString &table) {
            return QPair<qint64, DateTime>{
                SettingsService::getSettingInWorkerSync(store, BaseDAO::keyLastChangeTrackingVersion(table),
                                                        0)
                    .toLongLong(),
                SettingsService::getSettingInWorkerSync(store, BaseDAO::keyLastModDate(table), QVariant())
                    .value<DateTime>()};
        };
        QCOMPARE(position(QStringLiteral("admincompany")),
                 (QPair<qint64, DateTime>{version, newest.operator()<AdminCompany>()}));
        QCOMPARE(position(QStringLiteral("adminuser")),
                 (QPair<qint64, DateTime>{version, newest.operator()<AdminUser>()}));

        AdminCompany renamed = store.collection<AdminCompany>().query().findFirst().value();
        renamed.name = QStringLiteral("Renamed in the cloud");
        QCOMPARE(server
                     .request("POST", QStringLiteral("admincompany/list?transaction=true"),
                              "[" + renamed.toJson().toJson() + "]", SessionService::apiParam().dbToken)
                     .status,
                 200);
        const std::optional<Synchronization> changes = waitForTask(LocalStoreImport::importAll(true));
        QVERIFY(changes);
        QVERIFY(BackgroundWorker::waitForAll());
        const Synchronization ended = store.collection<Synchronization>().get(changes->id).value();
        QCOMPARE(ended.tables.size(), 1); // the tables without changes are left out
        QCOMPARE(ended.tables.first().tableName, QStringLiteral("admincompany"));
        const qint64 newVersion =
            waitForTask(TableLastSyncLDAO::getChangeTrackingCurrentVersion(SessionService::apiParam()));
        QCOMPARE(position(QStringLiteral("admincompany")),
                 (QPair<qint64, DateTime>{newVersion, newest.operator()<AdminCompany>().addUsecs(1000)}));
        // A table without changes was not asked for: it keeps the position it had.
        QCOMPARE(position(QStringLiteral("adminuser")).first, version);
    }

    // An initial import (no company held) starts from an empty store.
    void initialImportClearsTheStore() {
        TempStore temp;
        AdminUser stray;
        stray.externalIntId = 999999;
        stray.login = QStringLiteral("stray");
        temp.store().collection<AdminUser>().put(stray);
        // A cloud user edited here and not yet exported (a first import that failed half-way
        // left it, say): the edit stays, once, for the export to send.
        const QList<AdminUser> cloudUsers = waitForTask(AdminUserDAO::getList(SessionService::apiParam()));
        QVERIFY(!cloudUsers.isEmpty());
        AdminUser edited = cloudUsers.last();
        edited.id = 0;
        edited.lastName = QStringLiteral("Edited here");
        edited.isToSynchronize = true;
        temp.store().collection<AdminUser>().put(edited);
        QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
        QCOMPARE(temp.store().collection<AdminUser>().query().equal("login", QStringLiteral("stray")).count(),
                 qint64(0));
        QCOMPARE(temp.store().collection<AdminUser>().count(), qint64(cloudUsers.size()));
        const QList<AdminUser> kept =
            temp.store().collection<AdminUser>().query().equal("externalIntId", edited.externalIntId).find();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().lastName, QStringLiteral("Edited here"));
        QVERIFY(kept.first().isToSynchronize);
    }

    // With nothing marked the export starts no run of its own and hands over to the import.
    void exportWithNothingMarked() {
        TempStore temp;
        QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
        LogCapture log;
        const std::optional<Synchronization> result = waitForTask(LocalStoreExport::exportAll(true));
        QVERIFY(log.lines().contains(QStringLiteral("INF:-> nothing to export")));
        QVERIFY(!result || result->type == SynchronizationType::import);
        QVERIFY(BackgroundWorker::waitForAll());
        QCOMPARE(temp.store()
                     .collection<Synchronization>()
                     .query()
                     .equal("type", SynchronizationType::export_)
                     .count(),
                 qint64(0));
    }

    // Refusals before anything is written: the API gone, another program holding the data
    // directory. A program that ended with its run open does not hold it: that run is aborted.
    void refusals() {
        TempStore temp;
        LogCapture log;
        SessionService::setBaseUrl(QStringLiteral("http://127.0.0.1:1/"));
        QVERIFY(!waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(LocalStoreImport::lastRefusal() == LocalStoreImport::Refusal::apiNotReachable);
        QVERIFY(log.lines().contains(QStringLiteral("WRN:-> API is not reachable")));
        QVERIFY(!waitForTask(LocalStoreExport::exportAll(true)));
        QCOMPARE(LocalStoreExport::pendingRetrySeconds(), 0);
        SessionService::setBaseUrl(server.baseUrl());

        {
            QLockFile otherProgram(RunLock::filePath(temp.directory()));
            QVERIFY(otherProgram.tryLock(0));
            QVERIFY(!waitForTask(LocalStoreImport::importAll(true)));
            QVERIFY(LocalStoreImport::lastRefusal() == LocalStoreImport::Refusal::otherProcess);
            flagOneCompany(temp.store());
            QVERIFY(!waitForTask(LocalStoreExport::exportAll(true)));
            QCOMPARE(LocalStoreExport::pendingRetrySeconds(), 30);
            LocalStoreExport::cancelPendingRetry();
            QCOMPARE(temp.store().collection<Synchronization>().count(), qint64(0));
        }

        // Written as another program would have: not one of this process's entries.
        Synchronization left = L::newImport();
        left.status = SynchronizationStatus::running;
        temp.store().collection<Synchronization>().put(left);
        QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
        const Synchronization aborted = temp.store().collection<Synchronization>().get(left.id).value();
        QCOMPARE(int(aborted.status), int(SynchronizationStatus::aborted));
        QCOMPARE(aborted.errorMessage,
                 QStringLiteral("The run was interrupted: the program running it has ended."));
    }

    // The import's entry is in the journal before its worker starts: an export asked for in the
    // same instant finds the import running. (The cloud answers slowly, so the worker is still
    // at its first request when the export looks.)
    void importEntrySavedBeforeItsWorker() {
        TempStore temp;
        flagOneCompany(temp.store());
        QVERIFY(server.setFaults({{QStringLiteral("delayMs"), 500}}));
        const std::optional<Synchronization> started = waitForTask(LocalStoreImport::importAll(true));
        QVERIFY(started);
        QVERIFY(started->id != kNewKey);
        QVERIFY(L::isSynchronizationRunningSync(SynchronizationType::import));
        QVERIFY(!LocalStoreImport::_noRunGoingOn(L::kDefaultWindowSeconds));
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        QVERIFY(BackgroundWorker::waitForAll());
    }
};

QTEST_GUILESS_MAIN(TestSyncEngines)
#include "tst_sync_engines.moc"
