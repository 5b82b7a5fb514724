/*
 * Takes journal entries of synchronization runs through SynchronizationLDAO and checks what
 * reaches the store: the life of one run, which finished runs are kept, which count as running,
 * paging, and the texts made from an entry. Tests that write hold a TempStore for their duration
 * and read the entry back by id, so they see the persisted state and not the object in memory.
 * Time comes from a Clock fixed at 10:00:00 before each test and moved by hand, which makes start,
 * end and age values exact. Only runningStream goes back to real time, because its notification
 * needs it.
 */
#include "TempStore.h"
#include "base/Clock.h"
#include "base/TaskWait.h"
#include "local/SynchronizationLDAO.h"
#include "local/SynchronizationRunningStream.h"
#include "store/LocalStoreService.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

using L = SynchronizationLDAO;

namespace {
// A QDateTime built without a zone is local time. The fixed clock and the expected values both
// come from here, so they agree in whatever zone the test runs.
DateTime at(int hour, int minute, int second, int ms = 0) {
    return DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second, ms)));
}

// Dereferences the optional without a check, so the entry must have been saved and not yet
// deleted. Where absence is the expected result, the tests call getSync themselves.
Synchronization stored(const Synchronization &entry) {
    return *L::getSync(entry.id);
}
} // namespace

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    void init() { Clock::setFixed(at(10, 0, 0)); }
    void cleanup() { Clock::reset(); }

    void entryLifecycle() {
        TempStore temp;
        Store &store = temp.store();
        Synchronization entry = L::newExport();
        QCOMPARE(toString(entry.type), toString(SynchronizationType::export_));
        QCOMPARE(toString(entry.status), toString(SynchronizationStatus::starting));
        QCOMPARE(entry.start, at(10, 0, 0));
        L::saveSync(store, entry);
        // Saving puts the assigned key into the caller's object. The later calls and `stored`
        // depend on that id, so the save has to come first.
        QVERIFY(entry.id != kNewKey);

        // The two seconds tell creation from start: newExport set 10:00:00, and start is expected
        // to replace it with 10:00:02.
        Clock::advanceUsecs(2000000);
        waitForTask(L::start(store, entry));
        QCOMPARE(toString(stored(entry).status), toString(SynchronizationStatus::running));
        QCOMPARE(stored(entry).start, at(10, 0, 2));

        // The returned number is the table's index in `entry.tables`, and it is what update and
        // endTable take to address that table.
        const int first = waitForTask(L::startTable(store, entry, QStringLiteral("admincompany")));
        QCOMPARE(stored(entry).synchronizingTable, QStringLiteral("admincompany"));
        const int second = waitForTask(L::startTable(store, entry, QStringLiteral("adminuser")));
        // Starting a table that was already begun gives back its index instead of appending a
        // duplicate, so three calls leave two tables.
        QCOMPARE(waitForTask(L::startTable(store, entry, QStringLiteral("admincompany"))), first);
        QCOMPARE(second, 1);
        QCOMPARE(stored(entry).tables.size(), 2);

        for (int i = 0; i < 250; ++i)
            waitForTask(L::update(store, entry, first));
        // Only every 100th record is written.
        QCOMPARE(stored(entry).countSynced, 200);
        QCOMPARE(stored(entry).tables[first].countSynced, 200);
        // Of the 250 updates, the last 50 had not reached the store. Ending the table brings the
        // stored total from 200 to 250 and clears the name of the table in progress, while the
        // second table stays open.
        waitForTask(L::endTable(store, entry, first));
        const Synchronization afterEnd = stored(entry);
        QCOMPARE(afterEnd.countSynced, 250);
        QVERIFY(afterEnd.tables[first].done);
        QVERIFY(!afterEnd.tables[second].done);
        QCOMPARE(afterEnd.synchronizingTable, QString());

        Clock::advanceUsecs(1000000);
        waitForTask(L::end(store, entry, SynchronizationStatus::succeeded));
        const Synchronization ended = stored(entry);
        QCOMPARE(toString(ended.status), toString(SynchronizationStatus::succeeded));
        QCOMPARE(ended.end, at(10, 0, 3));
        QCOMPARE(ended.lastUpdate, at(10, 0, 3));

        waitForTask(L::deleteEntry(store, entry));
        QVERIFY(!L::getSync(entry.id));
        L::deleteSync(store, L::newImport()); // never written: nothing to delete, no failure
    }

    // An entry is dropped at its end only when three things hold together: the run succeeded, no
    // table was started and there is no error message. Each of the other rows changes one of them,
    // and that alone keeps the entry.
    void endOfARunThatDidNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("kept");
        QTest::newRow("succeeded, empty")
            << int(SynchronizationStatus::succeeded) << false << QString() << false;
        QTest::newRow("succeeded with a table")
            << int(SynchronizationStatus::succeeded) << true << QString() << true;
        QTest::newRow("succeeded with an error")
            << int(SynchronizationStatus::succeeded) << false << QStringLiteral("x") << true;
        QTest::newRow("failed, empty") << int(SynchronizationStatus::failed) << false << QString() << true;
    }
    void endOfARunThatDidNothing() {
        QFETCH(int, status);
        QFETCH(bool, withTable);
        QFETCH(QString, error);
        QFETCH(bool, kept);
        TempStore temp;
        Synchronization entry = L::newImport();
        // Saved first so that the entry exists before the end; otherwise the row expecting it to
        // be gone would pass without anything having been removed.
        L::saveSync(temp.store(), entry);
        if (withTable)
            waitForTask(L::startTable(temp.store(), entry, QStringLiteral("adminserver")));
        // Set on the object only, with no save in between: end has to take the error from the
        // entry it is given.
        entry.errorMessage = error;
        waitForTask(L::end(temp.store(), entry, SynchronizationStatus(status)));
        QCOMPARE(L::getSync(entry.id).has_value(), kept);
    }

    void runningWindows() {
        TempStore temp;
        Synchronization import = L::newImport();
        waitForTask(L::start(temp.store(), import));
        QVERIFY(waitForTask(L::isSynchronizationRunning(SynchronizationType::import)));
        QVERIFY(!waitForTask(L::isSynchronizationRunning(SynchronizationType::export_)));

        // At 61 s the entry has left the default window but is still inside an explicit one of 600
        // s. The question about any type uses the wider limit too: yes at 61 s, no at 601 s.
        Clock::advanceUsecs(61 * 1000000LL);
        QVERIFY(!waitForTask(L::isSynchronizationRunning(SynchronizationType::import)));
        QVERIFY(waitForTask(L::isSynchronizationRunning(SynchronizationType::import, 600)));
        QVERIFY(waitForTask(L::isAnySynchronizationRunning()));
        Clock::advanceUsecs(540 * 1000000LL); // 601 s: a dead worker's entry stops counting
        QVERIFY(!waitForTask(L::isAnySynchronizationRunning()));

        Synchronization exportRun = L::newExport();
        L::saveSync(temp.store(), exportRun); // still starting: counts as running
        QVERIFY(waitForTask(L::isAnySynchronizationRunning()));
        // Ended as failed on purpose: an empty run that succeeded would be deleted, and the check
        // below would then no longer show that an ended entry which is still stored stops
        // counting.
        waitForTask(L::end(temp.store(), exportRun, SynchronizationStatus::failed));
        QVERIFY(!waitForTask(L::isAnySynchronizationRunning()));
    }

    void runningStream() {
        TempStore temp;
        Clock::reset(); // the notification is queued: let real time run
        std::unique_ptr<SynchronizationRunningStream> stream = L::isAnySynchronizationRunningStream();
        // The spy is attached before the run starts, so the change to running cannot slip past it.
        QSignalSpy spy(stream.get(), &SynchronizationRunningStream::running);
        Synchronization entry = L::newImport();
        waitForTask(L::start(temp.store(), entry));
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.last().first().toBool(), true);
        // With a table the succeeded entry is kept, so the stream has to report false because of
        // the status and not because the entry vanished.
        waitForTask(L::startTable(temp.store(), entry, QStringLiteral("admincompany")));
        waitForTask(L::end(temp.store(), entry, SynchronizationStatus::succeeded));
        // Retries while events are processed, since the value may arrive late and only the latest
        // one matters.
        QTRY_COMPARE(spy.last().first().toBool(), false);
    }

    void pagesOfTheJournal() {
        TempStore temp;
        // The error message serves as a label for the order of writing, and the second between
        // entries gives each its own time. An offset of 20 skips labels 44 to 25, so the page runs
        // from 24 down to 5; an offset of 40 leaves only 4 to 0.
        for (int i = 0; i < 45; ++i) {
            Synchronization entry = L::newImport();
            entry.errorMessage = QString::number(i);
            L::saveSync(temp.store(), entry);
            Clock::advanceUsecs(1000000);
        }
        const QList<Synchronization> page = waitForTask(L::getList(20));
        QCOMPARE(page.size(), 20);
        QCOMPARE(page.first().errorMessage, QStringLiteral("24")); // 21st newest
        QCOMPARE(page.last().errorMessage, QStringLiteral("5"));   // 40th newest
        QCOMPARE(waitForTask(L::getList(40)).size(), 5);
    }

    // At most the two largest units appear, and milliseconds only below one minute. So 3725000 ms,
    // which is 1 h 2 min 5 s, loses its seconds, and 7200500 ms leaves out the zero minutes. The
    // texts are compared literally, including the trailing space from one minute upwards.
    void elapsedTime_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-1) << QString();
        QTest::newRow("0") << qint64(0) << QStringLiteral("0 ms");
        QTest::newRow("1.5 s") << qint64(1500) << QStringLiteral("1 second 500 ms");
        QTest::newRow("12 s") << qint64(12000) << QStringLiteral("12 secondes 0 ms");
        QTest::newRow("61 s") << qint64(61000) << QStringLiteral("1 minute 1 second ");
        QTest::newRow("2 min") << qint64(120000) << QStringLiteral("2 minutes ");
        QTest::newRow("1 h 2 min 5 s") << qint64(3725000) << QStringLiteral("1 hour 2 minutes ");
        QTest::newRow("2 h") << qint64(7200500) << QStringLiteral("2 hours ");
    }
    void elapsedTime() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(L::_elapsedTime(ms), text);
    }

    void listText() {
        Synchronization entry = L::newImport();
        entry.countSynced = 42;
        entry.errorMessage = QStringLiteral("Bad request: x");
        entry.tables.append(SyncTable{});
        // Moves only the clock. Start and last update keep their creation time, so both ages read
        // 12 seconds.
        Clock::advanceUsecs(12 * 1000000LL);
        QCOMPARE(L::getListText(entry),
                 (QStringList{QStringLiteral("import"), QStringLiteral("Bad request: x"), QString(),
                              QStringLiteral("Tables : 1"), QStringLiteral("Records: 42"),
                              QStringLiteral("Started: 12 seconds ago"),
                              QStringLiteral("Updated: 12 seconds ago")}));

        // A target count turns "42" into "42/50". The end lies 1.5 s after the start, which gives
        // the duration, while the age of the start still follows the clock and stays at 12
        // seconds.
        entry.countToSync = 50;
        entry.lastUpdate = entry.start.addUsecs(1500000);
        entry.end = entry.lastUpdate;
        QCOMPARE(L::getListText(entry, false),
                 (QStringList{QStringLiteral("import"), QStringLiteral("Tables  : 1"),
                              QStringLiteral("Records : 42/50"), QStringLiteral("Started : 12 seconds ago"),
                              QStringLiteral("Duration: 1 second 500 ms")}));
    }

    void reportText() {
        Synchronization entry = L::newExport();
        entry.countSynced = 7;
        entry.lastUpdate = entry.start.addUsecs(61000000);
        entry.end = entry.lastUpdate;
        entry.errorMessage = QStringLiteral("not in the report");
        // The three tables cover the three row endings: V for done, X for done with an error, and
        // no mark for a table still open. The conflict text is printed below its row and counted
        // in the header.
        SyncTable done{QStringLiteral("admincompany"),
                       5,
                       5,
                       true,
                       {},
                       {},
                       {},
                       {QStringLiteral("AdminCompany sqlId 7: name, phone")}};
        // The first number is the target and the second the records done. With a target of 0 the
        // row shows just "2", where the table above shows "5/5".
        SyncTable failed{QStringLiteral("adminuser"),      0, 2, true, {}, {},
                         QStringLiteral("Bad request: x"), {}};
        // The target exceeds 32 bits, so a narrower counter anywhere on the way to the text would
        // show here.
        SyncTable waiting{QStringLiteral("admindatabasetoken"), 12345678901, 0, false, {}, {}, {}, {}};
        entry.tables = {done, failed, waiting};
        Clock::advanceUsecs(3 * 1000000LL);
        QCOMPARE(L::getText(entry), QStringLiteral("export\n"
                                                   "Tables   : 3\n"
                                                   "Records  : 7\n"
                                                   "Conflicts: 1\n"
                                                   "Started  : 3 seconds ago\n"
                                                   "Duration : 1 minute 1 second \n"
                                                   "\n"
                                                   "Table        Records \n"
                                                   "--------------------\n"
                                                   "admincompany         5/5 V\n"
                                                   "Conflict: AdminCompany sqlId 7: name, phone\n"
                                                   "adminuser           2 X\n"
                                                   "\nBad request: x\n"
                                                   "admindatabasetoken 0/12345678901 \n"));
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
