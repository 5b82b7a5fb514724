#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TempStore.h"
#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "cloud/BaseDAO.h"
#include "cloud/TableLastSyncDAO.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "screens/ConflictChoice.h"
#include "session/SessionService.h"
#include "store/RunLock.h"
#include "store/SyncState.h"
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

    CloudServerProcess server{CloudServerProcess::Options{3, QStringLiteral("admin"), false, {}, {}, {}, {}}};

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
        LogCapture log;
        const bool allowed = waitForTask(LocalStoreImport::importAll(false)).has_value();
        QVERIFY(BackgroundWorker::waitForAll());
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
            waitForTask(TableLastSyncDAO::getChangeTrackingCurrentVersion(SessionService::apiParam()));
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
            waitForTask(TableLastSyncDAO::getChangeTrackingCurrentVersion(SessionService::apiParam()));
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
        LogCapture log;
        QVERIFY(!waitForTask(LocalStoreExport::exportAll(true)));
        QCOMPARE(LocalStoreImport::lastRefusal(), LocalStoreImport::Refusal::runningHere);
        QVERIFY(log.lines().contains(QStringLiteral("WRN:-> import is running, trying again in 30 seconds")));
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        QVERIFY(BackgroundWorker::waitForAll());
    }

    // Two administrators on one company: this client's edit waits for export while another
    // client changes the company in the cloud. Met by the next import or by the export itself,
    // the two are merged field by field; a field changed on both sides, or a deletion against an
    // edit, waits for a choice and nothing of either side is sent over the other meanwhile.
    void twoAdministratorsOnOneRecord_data() {
        QTest::addColumn<QString>("hereField");
        QTest::addColumn<QString>("hereValue");
        QTest::addColumn<QString>("thereField");
        QTest::addColumn<QString>("thereValue");
        QTest::addColumn<bool>("importFirst");
        QTest::addColumn<QStringList>("conflicts");
        const QString phone = QStringLiteral("phone"), name = QStringLiteral("name");
        const QString deleted = QStringLiteral("deleted"), yes = QStringLiteral("true");
        QTest::newRow("other fields, met by the import")
            << phone << QStringLiteral("+32 2 555 01 01") << name << QStringLiteral("Renamed there") << true
            << QStringList();
        QTest::newRow("other fields, met by the export")
            << phone << QStringLiteral("+32 2 555 01 02") << name << QStringLiteral("Renamed there 2")
            << false << QStringList();
        QTest::newRow("one field, one value")
            << name << QStringLiteral("Both") << name << QStringLiteral("Both") << true << QStringList();
        QTest::newRow("one field, met by the import")
            << name << QStringLiteral("Here") << name << QStringLiteral("There") << true << QStringList{name};
        QTest::newRow("one field, met by the export")
            << name << QStringLiteral("Here 2") << name << QStringLiteral("There 2") << false
            << QStringList{name};
        QTest::newRow("deleted here, edited there")
            << deleted << yes << phone << QStringLiteral("+32 2 555 01 03") << true << QStringList{deleted};
        QTest::newRow("edited here, deleted there")
            << phone << QStringLiteral("+32 2 555 01 04") << deleted << yes << false << QStringList{deleted};
    }
    void twoAdministratorsOnOneRecord() {
        QFETCH(QString, hereField);
        QFETCH(QString, hereValue);
        QFETCH(QString, thereField);
        QFETCH(QString, thereValue);
        QFETCH(bool, importFirst);
        QFETCH(QStringList, conflicts);
        TempStore temp;
        Store &store = temp.store();
        QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());
        const auto set = [](AdminCompany &company, const QString &field, const QString &value) {
            if (field == QLatin1String("deleted"))
                company.deleted = true;
            else
                (field == QLatin1String("name") ? company.name : company.phone) = value;
        };
        // The rows share the cloud's first company: each begins from what the one before left.
        const AdminCompany original = store.collection<AdminCompany>().query().findFirst().value();
        AdminCompany there = original;
        set(there, thereField, thereValue);
        QCOMPARE(server
                     .request("POST", QStringLiteral("admincompany/list?transaction=true"),
                              "[" + there.toJson().toJson() + "]", SessionService::apiParam().dbToken)
                     .status,
                 200);
        AdminCompany here = original;
        set(here, hereField, hereValue);
        here.isToSynchronize = true;
        store.collection<AdminCompany>().put(here);

        if (importFirst) {
            QVERIFY(waitForTask(LocalStoreImport::importAll(true)));
            QVERIFY(BackgroundWorker::waitForAll());
        }
        QVERIFY(waitForTask(LocalStoreExport::exportAll(true)));
        QVERIFY(BackgroundWorker::waitForAll());

        const QJsonObject cloud = server.record(QStringLiteral("admincompany"), original.externalIntId);
        const AdminCompany local = store.collection<AdminCompany>().get(here.id).value();
        const auto inCloud = [&cloud](const QString &field) {
            return cloud.value(field).toVariant().toString();
        };
        const auto ofLocal = [&local](const QString &field) {
            return field == QLatin1String("deleted") ? QVariant(local.deleted).toString()
                   : field == QLatin1String("name")  ? local.name
                                                     : local.phone;
        };
        const std::optional<SyncState::Conflict<AdminCompany>> conflict =
            SyncState::conflict<AdminCompany>(store.connection(), here.id);
        if (conflicts.isEmpty()) {
            QVERIFY(!conflict);
            QVERIFY(!local.isToSynchronize);
            QCOMPARE(inCloud(hereField), hereValue);
            QCOMPARE(inCloud(thereField), thereValue);
            QCOMPARE(ofLocal(hereField), hereValue);
            QCOMPARE(ofLocal(thereField), thereValue);
            QCOMPARE(SyncState::conflictCount(store.connection(), AdminCompany::collection), qint64(0));
            return;
        }
        // Nothing overwritten: each side keeps its own until a person chooses.
        QVERIFY(conflict);
        QCOMPARE(conflict->fields, conflicts);
        QVERIFY(local.isToSynchronize);
        QCOMPARE(ofLocal(hereField), hereValue);
        QCOMPARE(inCloud(thereField), thereValue);
        QCOMPARE(SyncState::conflictCount(store.connection(), AdminCompany::collection), qint64(1));
        const QString line = QStringLiteral("AdminCompany sqlId ") + QString::number(original.externalIntId) +
                             QStringLiteral(": ") + conflicts.join(QStringLiteral(", "));
        bool inJournal = false;
        for (const Synchronization &run : store.collection<Synchronization>().query().find())
            for (const SyncTable &table : run.tables)
                inJournal = inJournal || table.conflicts.contains(line);
        QVERIFY2(inJournal, qPrintable(line));

        // This edit kept: nothing waits any more, and it goes out.
        QCOMPARE(waitForTask(
                     ConflictChoice::choose<AdminCompany>(original.externalIntId, conflicts.first(), false)),
                 GenAnswer::of(GenCommandKind::updateControls));
        QVERIFY(BackgroundWorker::waitForAll());
        QVERIFY(!SyncState::conflict<AdminCompany>(store.connection(), here.id));
        QCOMPARE(SyncState::conflictCount(store.connection(), AdminCompany::collection), qint64(0));
        QCOMPARE(server.record(QStringLiteral("admincompany"), original.externalIntId)
                     .value(hereField)
                     .toVariant()
                     .toString(),
                 hereValue);
    }
};

QTEST_GUILESS_MAIN(TestSyncEngines)
#include "tst_sync_engines.moc"
