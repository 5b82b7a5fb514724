#include "TempStore.h"
#include "base/Clock.h"
#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "local/SettingsService.h"
#include "session/SessionService.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Silences the developer log for the scope.
struct QuietLog {
    QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ~QuietLog() { qInstallMessageHandler(previous); }
};

QList<AdminLog> storedLogs() {
    return LocalStoreService::get().collection<AdminLog>().query().orderBy("id").find();
}
} // namespace

class TestLog : public QObject {
    Q_OBJECT
private slots:
    void init() {
        LogService::logLevel = 5;
        Clock::setFixed(DateTime::fromIsoString(u"2026-03-10T09:00:00"));
        AdminLogLDAO::forgetStoreState();
    }
    void cleanup() { Clock::reset(); }

    void thresholdsDecideWhatIsStored() {
        TempStore temp;
        AdminUser user;
        user.login = QStringLiteral("ann");
        SessionService::setCurrentUser(user);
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
        for (int i = 0; i < 110; ++i)
            LogService::warning(QStringLiteral("message %1").arg(i));
        QCOMPARE(LogService::logLevel.load(), int(LogService::Error));
        QCOMPARE(SessionService::apiParam().logLevel, 3);
        const qint64 stored = temp.store().collection<AdminLog>().count();
        QVERIFY(stored > 0 && stored < 110); // warnings stopped being stored at some point
    }

    void streamYieldsAfterEachChange() {
        TempStore temp;
        QObject owner;
        HighestLevelNotSeenStream *stream = AdminLogLDAO::getHighestLevelNotSeenStream(&owner);
        QSignalSpy spy(stream, &HighestLevelNotSeenStream::value);
        AdminLog log;
        log.level = 4;
        AdminLogLDAO::justSaveSync(temp.store(), log);
        QVERIFY(spy.wait(2000));
        QVERIFY(spy.last().first().toInt() >= 4);
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
