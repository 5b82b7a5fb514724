/*
 * Follows log calls from the console to the AdminLog records in the store: which levels are
 * stored, how repeats are merged, and what a flood, an open transaction or a second thread
 * changes. The log threshold, the flood counter, the clock and the state AdminLogLDAO keeps belong
 * to the whole process, so init resets them before each test. Tests that store something open
 * their own TempStore, and one relies on no store being open.
 */
#include "TempStore.h"
#include "base/Clock.h"
#include "base/TaskWait.h"
#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "session/SessionService.h"
#include "store/WriteTransaction.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {
// Silences the developer log for the scope.
struct QuietLog {
    // The handler is global to the process. The one in place is kept and put back by the
    // destructor, so a failed check that leaves the test early restores it as well.
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ~QuietLog() { qInstallMessageHandler(previous); }
};

// Ordered by id, which here is the order of writing, so the tests can address records by position.
QList<AdminLog> storedLogs() {
    return LocalStoreService::get().collection<AdminLog>().query().orderBy("id").find();
}
} // namespace

class TestLog : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // At threshold 5 errors (5) and exceptions (6) are stored, while warnings only reach the
        // console. Tests that need other levels set them after this.
        LogService::logLevel = 5;
        LogService::resetFloodCount();
        Clock::setFixed(DateTime::fromIsoString(u"2026-03-10T09:00:00"));
        AdminLogLDAO::forgetStoreState();
    }
    void cleanup() { Clock::reset(); }

    void thresholdsDecideWhatIsStored() {
        TempStore temp;
        AdminUser user;
        user.login = QStringLiteral("ann");
        SessionService::setCurrentUser(user);
        // Not only silences the line: QTest fails the test if exactly this message does not
        // arrive.
        QTest::ignoreMessage(QtInfoMsg, "INF:hello");
        LogService::info(QStringLiteral("hello"));
        QTest::ignoreMessage(QtWarningMsg, "WRN:careful");
        LogService::warning(QStringLiteral("careful"));
        LogService::verbose(QStringLiteral("below the console threshold too"));
        QVERIFY(storedLogs().isEmpty());

        QTest::ignoreMessage(QtCriticalMsg, "ERR:broken");
        LogService::error(QStringLiteral("broken"));
        QTest::ignoreMessage(QtCriticalMsg, "EXC:thrown");
        LogService::exception(QStringLiteral("thrown"), QStringLiteral("at somewhere"));
        const QList<AdminLog> logs = storedLogs();
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs[0].message, QStringLiteral("ERR:broken"));
        QCOMPARE(logs[0].level, 5);
        QCOMPARE(logs[0].source, QStringLiteral("C"));
        QCOMPARE(logs[0].createdBy, QStringLiteral("ann"));
        QCOMPARE(logs[0].stackTrace, QString());
        QCOMPARE(logs[0].count, 1);
        QVERIFY(logs[0].isToSynchronize);
        QCOMPARE(logs[1].stackTrace, QStringLiteral("at somewhere"));
        // Nothing has been marked as seen, so the exception's 6 wins over the error's 5.
        QCOMPARE(AdminLogLDAO::highestLevelNotSeen(), 6);
        SessionService::setCurrentUser(std::nullopt);
    }

    void repeatsAreCounted() {
        TempStore temp;
        QuietLog quiet;
        LogService::error(QStringLiteral("same"));
        Clock::advanceUsecs(60'000'000);
        LogService::error(QStringLiteral("same"));
        Clock::advanceUsecs(60'000'000);
        LogService::error(QStringLiteral("same"));
        LogService::exception(QStringLiteral("same")); // another level: its own record
        QList<AdminLog> logs = storedLogs();
        QCOMPARE(logs.size(), 2);
        // The calls at 09:00, 09:01 and 09:02 share one record: `created` keeps the first time and
        // `modified` takes the last.
        QCOMPARE(logs[0].count, 3);
        QCOMPARE(logs[0].modified, DateTime::fromIsoString(u"2026-03-10T09:02:00"));
        QCOMPARE(logs[0].created, DateTime::fromIsoString(u"2026-03-10T09:00:00"));

        // Once the user has seen it, a repeat starts a new record.
        SettingsService::saveSettingSync(QStringLiteral("admin_log_last_id_seen"), logs[1].id);
        LogService::error(QStringLiteral("same"));
        logs = storedLogs();
        QCOMPARE(logs.size(), 3);
        QCOMPARE(logs[2].count, 1);

        // The next day, yesterday's entries are not counted on either.
        SettingsService::saveSettingSync(QStringLiteral("admin_log_last_id_seen"), 0);
        Clock::advanceUsecs(qint64(24) * 3600 * 1'000'000);
        LogService::error(QStringLiteral("same"));
        LogService::error(QStringLiteral("same"));
        logs = storedLogs();
        QCOMPARE(logs.size(), 4);
        QCOMPARE(logs[3].count, 2);
    }

    void firstEntryOfTheDayIsNotMergedIntoAnOldOne() {
        TempStore temp;
        AdminLog old;
        old.level = 5;
        old.message = QStringLiteral("ERR:same");
        old.count = 1;
        old.created = DateTime::fromIsoString(u"2026-03-01T12:00:00");
        // Put straight into the collection, so the error below is the first logged in this store.
        // Level and text match the old record, and only its date, nine days earlier, prevents a
        // merge.
        temp.store().collection<AdminLog>().put(old);
        QTest::ignoreMessage(QtCriticalMsg, "ERR:same");
        LogService::error(QStringLiteral("same"));
        const QList<AdminLog> logs = storedLogs();
        QCOMPARE(logs.size(), 2);
        QCOMPARE(logs[0].count, 1);
    }

    void nothingIsStoredWhileTheStoreIsClosed() {
        QVERIFY(!LocalStoreService::isOpen());
        QTest::ignoreMessage(QtCriticalMsg, "ERR:before login");
        LogService::error(QStringLiteral("before login"));
        QVERIFY(!LocalStoreService::isOpen()); // and it did not open it either
    }

    void aFloodLowersTheThresholds() {
        TempStore temp;
        QuietLog quiet;
        LogService::logLevel = LogService::Warning;
        SessionService::apiParam().logLevel = 5;
        // Each message is different, otherwise repeats would be merged into one record and the
        // stored count would say nothing about the threshold. Of 110 warnings 102 are stored; the
        // last 8 fall below the raised threshold.
        for (int i = 0; i < 110; ++i)
            LogService::warning(QStringLiteral("message %1").arg(i));
        QCOMPARE(LogService::logLevel.load(), int(LogService::Error));
        QCOMPARE(SessionService::apiParam().logLevel, 3);
        // The 102nd entry tipped it: from there on warnings are no longer stored.
        QCOMPARE(temp.store().collection<AdminLog>().count(), qint64(102));
    }

    void streamYieldsAfterEachChange() {
        TempStore temp;
        QObject owner;
        // The stream is not deleted here. It is given an owner declared before the spy, so the
        // owner is destroyed after it.
        HighestLevelNotSeenStream *stream = AdminLogLDAO::getHighestLevelNotSeenStream(&owner);
        QSignalSpy spy(stream, &HighestLevelNotSeenStream::value);
        AdminLog log;
        log.level = 4;
        // Saves directly, without LogService, so a level 4 record gets in despite the threshold of
        // 5.
        AdminLogLDAO::justSaveSync(temp.store(), log);
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.last().first().toInt(), 4);
    }

    // A log entry written inside someone's transaction is neither part of it (gone with its
    // rollback) nor able to spoil it: it is written once that transaction has ended.
    void entriesOutliveTheCallersTransaction_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }
    void entriesOutliveTheCallersTransaction() {
        QFETCH(bool, commit);
        TempStore temp;
        QuietLog quiet;
        {
            // The inner block sets the moment the transaction ends: without commit, its destructor
            // rolls back. The company is there to prove it, with a count of 1 after a commit and 0
            // after a rollback, while the log entry must exist in both cases.
            WriteTransaction transaction(temp.store());
            AdminCompany company;
            company.externalIntId = 7;
            temp.store().collection<AdminCompany>().put(company);
            LogService::error(QStringLiteral("inside"));
            QCOMPARE(temp.store().collection<AdminLog>().count(), qint64(0)); // not yet
            if (commit)
                transaction.commit();
        }
        QCOMPARE(temp.store().collection<AdminCompany>().count(), qint64(commit ? 1 : 0));
        const QList<AdminLog> logs = storedLogs();
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs[0].message, QStringLiteral("ERR:inside"));
    }

    // Two threads logging the same message count every repeat on one entry.
    void repeatsCountedAcrossThreads() {
        TempStore temp;
        QuietLog quiet;
        constexpr int kEach = 150;
        const auto logMany = [] {
            LocalStoreService::openSync(); // each thread logs into its own connection
            for (int i = 0; i < kEach; ++i)
                LogService::error(QStringLiteral("again"));
            // Closes the connection this thread opened. The main thread runs the same function,
            // which is why it has to open the store again before reading the result.
            waitForTask(LocalStoreService::close());
        };
        std::unique_ptr<QThread> other(QThread::create(logMany));
        other->start();
        logMany();
        // The other thread must have finished before the records are read, or its repeats could
        // still be missing from the count.
        QVERIFY(other->wait(60000));
        LocalStoreService::openSync();
        const QList<AdminLog> logs = storedLogs();
        QCOMPARE(logs.size(), 1);
        // Both kinds of race would show: a lost update gives less than 300, and two threads each
        // creating the first entry give a second record.
        QCOMPARE(logs[0].count, 2 * kEach);
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
