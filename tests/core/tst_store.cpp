/*
 * Exercises the local SQLite store from opening the file to the records, queries and change
 * signals built on it. Most tests take a fresh TempStore, write through a typed collection and
 * read the rows back; some go below that with raw SQL to create states the collections would not
 * write. LocalStoreService hands out one store per thread for the current data directory, so a
 * test that needs a new opening closes the store first and asks for it again. Change signals are
 * queued, which means that they are seen only after the event loop has run.
 */
#include "TempStore.h"
#include "base/TaskWait.h"
#include "local/DeviceLDAO.h"
#include "store/LocalStoreService.h"
#include "store/RunLock.h"
#include "store/SqlRow.h"
#include "store/StoreKey.h"
#include "store/StoreNotifier.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <sqlite3.h>

namespace {
// An id of 0 stands for a record the cloud does not know yet, and many records may share it.
AdminCompany company(const QString &name, qint64 sqlId = 0) {
    AdminCompany c;
    c.name = name;
    c.externalIntId = sqlId;
    return c;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList names(const QList<AdminCompany> &companies) {
    QStringList result;
    for (const AdminCompany &c : companies)
        result.append(c.name);
    return result;
}

// Collections announced while the event loop runs, in order.
struct ChangeLog {
    QStringList changes;
    // The lambda keeps a pointer to this object, so the log must stay at one address while
    // connected. The context object is the notifier, which outlives the log, so Qt would not end
    // the connection by itself.
    QMetaObject::Connection connection = QObject::connect(
        StoreNotifier::instance(), &StoreNotifier::collectionChanged, StoreNotifier::instance(),
        [this](const QString &collection) { changes.append(collection); }, Qt::QueuedConnection);
    // Without this, a change announced after the test would append to a destroyed list.
    ~ChangeLog() { QObject::disconnect(connection); }
    // Delivers what is queued, then returns the list and leaves it empty, so each call reports
    // just the changes since the previous one. Call it once before the step under test to discard
    // earlier announcements.
    QStringList take() {
        QCoreApplication::processEvents();
        return std::exchange(changes, {});
    }
};
} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    // The data directory and the files in it are for their owner only, also when an older
    // version left them open to others.
    void filesArePrivate_data() {
        // False lets the store create everything itself; true makes it open a directory and files
        // that others can already read.
        QTest::addColumn<bool>("looseBefore");
        QTest::newRow("new") << false;
        QTest::newRow("older and looser") << true;
    }
    void filesArePrivate() {
        QFETCH(bool, looseBefore);
        QTemporaryDir parent;
        const QString dir = parent.filePath(QStringLiteral("data"));
        const QString file = Store::filePath(dir);
        // Qt also reports the rights of the current user as separate flags. Masking them out
        // leaves owner, group and other, which can be compared exactly.
        const auto modeOf = [](const QString &path) {
            return QFile::permissions(path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        // This is mode 0644 for the files; the directory gets the execute flags on top, which
        // makes 0755.
        const QFile::Permissions loose =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        // The inner block creates the store files and closes them again, so the modes are loosened
        // between two openings.
        if (looseBefore) {
            { Store older(dir); }
            QFile::setPermissions(dir, loose | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
            QFile::setPermissions(file, loose);
            QFile::setPermissions(StoreKey::keyFilePath(file), loose);
            // No preferences have been saved at this point, so an empty file is made to have
            // something to loosen. The temporary QFile closes it at the end of the statement.
            QFile(QDir(dir).filePath(QStringLiteral("preferences.ini"))).open(QIODevice::WriteOnly);
            QFile::setPermissions(QDir(dir).filePath(QStringLiteral("preferences.ini")), loose);
        }
        // The directory has to be set before get(), which opens the store there.
        LocalStoreService::setDataDirectory(dir);
        Store &store = LocalStoreService::get();
        AdminCompany secret = company(QStringLiteral("Secret"));
        store.collection<AdminCompany>().put(secret);
        // In the "new" row it is this call that brings the preferences file into being, so it must
        // come before the checks.
        waitForTask(DeviceLDAO::setSharedPref(QStringLiteral("ann")));
        // A directory needs the execute flag to be entered, hence 0700 here and 0600 for the files
        // below.
        QCOMPARE(modeOf(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // SQLite removes the -wal file when the last connection closes cleanly, so these checks
        // have to run while the store is open.
        for (const QString &path : QStringList{file, file + QStringLiteral("-wal"),
                                               StoreKey::keyFilePath(file), DeviceLDAO::preferencesFile()}) {
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QCOMPARE(modeOf(path), QFile::ReadOwner | QFile::WriteOwner);
        }
        // The store is closed while its directory still exists; the directory goes when the test
        // returns. The setting is then reset so that later tests do not keep the old path.
        waitForTask(LocalStoreService::close());
        LocalStoreService::setDataDirectory({});
    }

    void newRecordGetsAKeyAndIsReplacedNextTime() {
        TempStore temp;
        auto companies = temp.store().collection<AdminCompany>();
        AdminCompany alpha = company(QStringLiteral("Alpha"), 12);
        QCOMPARE(alpha.id, kNewKey);
        companies.put(alpha);
        // put() writes the key it assigned back into the record passed in. That key is what makes
        // the second put() replace the row instead of adding one.
        QVERIFY(alpha.id > 0);
        alpha.name = QStringLiteral("Alpha 2");
        companies.put(alpha);
        QCOMPARE(companies.count(), 1);
        QCOMPARE(companies.get(alpha.id)->name, QStringLiteral("Alpha 2"));
        AdminCompany beta = company(QStringLiteral("Beta"));
        companies.put(beta);
        // Replacing Alpha used up no key, so Beta gets the very next one.
        QCOMPARE(beta.id, alpha.id + 1);
        QVERIFY(companies.remove(alpha.id));
        QVERIFY(!companies.get(alpha.id));
        // remove() tells whether there was a row to delete, so a second call for the same key
        // returns false.
        QVERIFY(!companies.remove(alpha.id));
    }

    // A cloud record is one row: a new record with a SQL id the store holds updates that row, but
    // never an edit waiting for export with an unflagged copy; a row written by its key with the
    // SQL id of another row takes that row's place.
    void oneRowPerSqlId() {
        TempStore temp;
        auto companies = temp.store().collection<AdminCompany>();
        AdminCompany imported = company(QStringLiteral("Imported"), 7);
        companies.put(imported);
        AdminCompany again = company(QStringLiteral("Created on a screen"), 7);
        companies.put(again);
        // The new record came without a key and takes over the key of the row found by SQL id 7.
        QCOMPARE(again.id, imported.id);
        QCOMPARE(companies.count(), 1);
        QCOMPARE(companies.get(imported.id)->name, QStringLiteral("Created on a screen"));

        AdminCompany edited = *companies.get(imported.id);
        edited.name = QStringLiteral("Edited here");
        // This flag marks the row as an edit waiting for export, which protects it from the
        // unflagged copy that follows.
        edited.isToSynchronize = true;
        companies.put(edited);
        AdminCompany cloudCopy = company(QStringLiteral("The cloud's copy"), 7);
        companies.put(cloudCopy);
        // The copy receives the key of the row even though its values were not written, so a key
        // after put() does not prove that the contents were stored.
        QCOMPARE(cloudCopy.id, imported.id);
        QCOMPARE(companies.get(imported.id)->name, QStringLiteral("Edited here"));

        AdminCompany local = company(QStringLiteral("Not yet in the cloud"));
        companies.put(local);
        QCOMPARE(companies.count(), 2);
        local.externalIntId = 7; // the cloud's answer names the record the store holds as another row
        companies.put(local);
        // Two rows became one: the row imported under SQL id 7 is gone, and the row with the key
        // of the local record now carries that id.
        QCOMPARE(companies.count(), 1);
        QCOMPARE(companies.query().equal("externalIntId", qint64(7)).findFirst()->id, local.id);
        // Records the cloud does not know yet are many with SQL id 0.
        AdminCompany first = company(QStringLiteral("First"));
        AdminCompany second = company(QStringLiteral("Second"));
        companies.put(first);
        companies.put(second);
        // Just the two new records count here, as the earlier local one now has SQL id 7.
        QCOMPARE(companies.query().equal("externalIntId", qint64(0)).count(), 2);
    }

    // A store an older version wrote with two rows of one cloud record is mended when opened: the
    // row with an edit waiting for export stays, else the newest; what was folded is told.
    void duplicateSqlIdsAreFoldedWhenOpened() {
        TempStore temp;
        // With the index gone, the inserts below can store a SQL id twice, and the next opening
        // finds an index to rebuild.
        temp.store().connection().exec("DROP INDEX \"AdminCompany_sqlId\"");
        // Raw SQL is needed because put() looks up the SQL id and would update the first row
        // instead of adding a second.
        const auto insert = [&temp](const char *name, qint64 sqlId, bool edited, qint64 modified) {
            SqlRow row(temp.store().connection().prepare(
                "INSERT INTO \"AdminCompany\" (name, \"externalIntId\", \"isToSynchronize\", modified) "
                "VALUES (?, ?, ?, ?)"));
            row.bindText(1, QString::fromLatin1(name));
            row.bindInt(2, sqlId);
            row.bindInt(3, edited ? 1 : 0);
            row.bindInt(4, modified);
            StatementScope scope(row.statement());
            row.step();
        };
        // For SQL id 5 the edited row wins although 100 is older than 300. For id 6 neither is
        // edited, so 200 beats 100. Id 8 has a single row and is left alone.
        insert("edited, older", 5, true, 100);
        insert("newer", 5, false, 300);
        insert("older", 6, false, 100);
        insert("newest", 6, false, 200);
        insert("alone", 8, false, 100);
        // Duplicates are folded during opening, so the store must be closed before temp.store()
        // opens it anew.
        waitForTask(LocalStoreService::close());
        Store &reopened = temp.store();
        QCOMPARE(names(reopened.collection<AdminCompany>().query().orderBy("externalIntId").find()),
                 (QStringList{"edited, older", "newest", "alone"}));
        // Ids 5 and 6 each lost one row, which gives two notes; id 8 gives none.
        QCOMPARE(reopened.takeNotes().size(), 2);
        // And it stays one row per SQL id from now on.
        AdminCompany copy = company(QStringLiteral("copy"), 6);
        reopened.collection<AdminCompany>().put(copy);
        QCOMPARE(reopened.collection<AdminCompany>().query().equal("externalIntId", qint64(6)).count(), 1);
    }

    // What opening does to the file (here the missing index that folds duplicated rows) waits
    // while another program holds the data directory's lock: the opening fails with a message and
    // the file is as it was; read-only opens and changes nothing. Once the lock is free, the
    // opening does it.
    void openingChangesTheFileOnlyUnderTheLock() {
        TempStore temp;
        // Leaves work for the next opening: an index to build, and below two rows with SQL id 5
        // that must be folded first.
        temp.store().connection().exec("DROP INDEX \"AdminCompany_sqlId\"");
        for (const char *name : {"first", "second"}) {
            SqlRow row(temp.store().connection().prepare(
                "INSERT INTO \"AdminCompany\" (name, \"externalIntId\") VALUES (?, 5)"));
            row.bindText(1, QString::fromLatin1(name));
            StatementScope scope(row.statement());
            row.step();
        }
        waitForTask(LocalStoreService::close());
        {
            // Plays the part of the other program by holding the same lock file. A timeout of 0
            // means that the attempt does not wait, and the lock is released when this object
            // leaves the block.
            QLockFile otherProgram(RunLock::filePath(temp.directory()));
            QVERIFY(otherProgram.tryLock(0));
            try {
                LocalStoreService::get();
                QFAIL("an opening that must change the file may not do so under another program");
            } catch (const StoreError &error) {
                QVERIFY2(
                    error.message().contains(QLatin1String("its indexes built, which waits until the program "
                                                           "running an import or export")),
                    qPrintable(error.message()));
            }
            // Opened while the lock is still held. It sees both rows, which shows that neither the
            // failed opening nor this one folded them, and it refuses a DELETE.
            Store reader(temp.directory(), Store::Access::readOnly);
            QCOMPARE(reader.collection<AdminCompany>().count(), qint64(2));
            QVERIFY_THROWS_EXCEPTION(StoreError, reader.connection().exec("DELETE FROM \"AdminCompany\""));
        }
        // The lock is free again, so this opening folds the two rows into one and leaves one note
        // about it.
        QCOMPARE(temp.store().collection<AdminCompany>().count(), qint64(1));
        QCOMPARE(temp.store().takeNotes().size(), 1);
    }

    // Only the fields that differ are written: the record reads back as given, an unchanged one
    // writes and announces nothing, and a record no longer there is not brought back.
    void putChangesWritesWhatDiffers() {
        TempStore temp;
        ChangeLog log;
        auto companies = temp.store().collection<AdminCompany>();
        AdminCompany stored = company(QStringLiteral("Alpha"), 12);
        stored.code = QStringLiteral("A1");
        companies.put(stored);
        // Discards the announcement of the first put(), so that the next take() shows just what
        // putChanges() caused.
        log.take();

        AdminCompany edited = stored;
        edited.name = QStringLiteral("Alpha Renamed");
        edited.resellerId = 7;
        // The number counts microseconds: 1,700,000,000 whole seconds after the epoch, with no
        // fraction.
        edited.modified = DateTime::fromUsecsSinceEpoch(1'700'000'000'000'000, true);
        // The first argument is the record as it was read and the second as it should be. Name,
        // resellerId and modified differ; code does not and must still read "A1" afterwards.
        QVERIFY(companies.putChanges(stored, edited));
        const AdminCompany read = *companies.get(stored.id);
        QVERIFY(RecordBinding::changedFields(read, edited).isEmpty());
        QCOMPARE(read.code, QStringLiteral("A1"));
        QCOMPARE(log.take(), QStringList{QStringLiteral("AdminCompany")});

        // The result is true although nothing was written: it says that the record exists, not
        // that it changed.
        QVERIFY(companies.putChanges(read, edited));
        QCOMPARE(log.take(), QStringList());

        QVERIFY(companies.remove(stored.id));
        log.take();
        // The fields differ here, but the row has been removed. The call returns false and must
        // not insert it again, unlike a write that adds what is missing.
        QVERIFY(!companies.putChanges(stored, edited));
        QCOMPARE(companies.count(), 0);
        QCOMPARE(log.take(), QStringList());
    }

    void everyKindOfFieldReadsBack() {
        TempStore temp;
        AdminCompany c = company(QStringLiteral("  Alpha "), 5);
        // An absent text and an empty one are different values, and each must come back as it went
        // in. This field and the next cover both.
        c.comment = std::nullopt;
        c.emailJson = QString(); // present but empty
        c.billFrequency = 12;
        c.billDeviceCount = -7;
        c.billUnitPrice = 12.5f;
        c.billFree = true;
        // The record type has this field but the table does not, so the value is expected to be
        // lost on reading.
        c.peppolHistory = QStringLiteral("only on the wire");
        c.isToSynchronize = true;
        c.synchronizeError = QStringLiteral("why");
        // Carries 123 microseconds, which would vanish if the store kept milliseconds.
        c.peppolStart = DateTime::fromIsoString(u"2024-05-01T10:00:00.000123Z");
        temp.store().collection<AdminCompany>().put(c);
        const AdminCompany back = *temp.store().collection<AdminCompany>().get(c.id);
        QCOMPARE(back.name, c.name);
        QCOMPARE(back.comment, std::nullopt);
        QCOMPARE(back.emailJson, std::optional<QString>(QString()));
        QCOMPARE(back.cloudStorageJson, std::nullopt);
        QCOMPARE(back.billFrequency, qint8(12));
        QCOMPARE(back.billDeviceCount, -7);
        QCOMPARE(back.billUnitPrice, 12.5f);
        QVERIFY(back.billFree);
        QCOMPARE(back.peppolHistory, std::nullopt); // not kept in the store
        QVERIFY(back.isToSynchronize);
        QCOMPARE(back.synchronizeError, QStringLiteral("why"));
        // The same instant, now held in local time.
        QCOMPARE(back.peppolStart.toUsecsSinceEpoch(), c.peppolStart.toUsecsSinceEpoch());
        QVERIFY(!back.peppolStart.isUtc());
        // The date was not set, and it must come back invalid rather than as the epoch.
        QVERIFY(!back.created.isValid());

        AdminStatistics statistics;
        // The zeros at both ends check that a list keeps its length and positions.
        statistics.gets = {0, 5, 0};
        temp.store().collection<AdminStatistics>().put(statistics);
        QCOMPARE(temp.store().collection<AdminStatistics>().get(statistics.id)->gets,
                 (QList<qint64>{0, 5, 0}));

        Setting setting;
        setting.key = QStringLiteral("k");
        // A stored false has to stay distinct from no value; the two slots left unset must read
        // back as absent.
        setting.valueBool = false;
        temp.store().collection<Setting>().put(setting);
        const Setting settingBack = *temp.store().collection<Setting>().get(setting.id);
        QCOMPARE(settingBack.valueBool, std::optional<bool>(false));
        QCOMPARE(settingBack.valueInt, std::nullopt);
        QCOMPARE(settingBack.valueString, std::nullopt);
    }

    void journalEntryAndItsStatus() {
        TempStore temp;
        Synchronization run;
        run.type = SynchronizationType::export_;
        run.status = SynchronizationStatus::failed;
        // One entry with nearly all its parts filled, including a nested list of messages, so that
        // the comparison of the whole entry below covers the nested data too.
        run.tables = {SyncTable{QStringLiteral("admincompany"),
                                3,
                                2,
                                true,
                                DateTime::currentDateTime(),
                                {},
                                QStringLiteral("boom"),
                                {QStringLiteral("AdminCompany sqlId 7: name")}}};
        auto journal = temp.store().collection<Synchronization>();
        journal.put(run);
        Synchronization back = *journal.get(run.id);
        QCOMPARE(toString(back.status), toString(SynchronizationStatus::failed));
        QCOMPARE(toString(back.type), toString(SynchronizationType::export_));
        QCOMPARE(back.tables.size(), 1);
        QCOMPARE(back.tables.first(), run.tables.first());

        // Puts a status number into the row behind the back of the collection. Reading it must not
        // fail: 7 is not recognised and becomes starting.
        sqlite3_exec(temp.store().connection().handle(), "UPDATE Synchronization SET status = 7", nullptr,
                     nullptr, nullptr);
        QCOMPARE(toString(journal.get(run.id)->status), toString(SynchronizationStatus::starting));
        QCOMPARE(toString(SynchronizationStatus::aborted), QStringLiteral("SynchronizationStatus.aborted"));
    }

    void queries() {
        TempStore temp;
        auto companies = temp.store().collection<AdminCompany>();
        // The names mix upper and lower case and contain % and _, the wildcards of SQL LIKE. The
        // SQL ids include two zeros, so that filters on positive ids have something to leave out.
        QList<AdminCompany> list{company(QStringLiteral("beta"), 0), company(QStringLiteral("Alpha"), 0),
                                 company(QStringLiteral("alphabet 50%"), 7),
                                 company(QStringLiteral("Gamma_x"), 30),
                                 company(QStringLiteral("ALPHA 3"), 12)};
        companies.putMany(list);

        // The greatest SQL id held locally; none while only local records exist.
        const auto greatestSqlId = [&] {
            // Filters before sorting, so from 0, 0, 7, 30 and 12 only 30 remains after the limit.
            // The result is a list because there may be no match at all.
            return companies.query()
                .greater("externalIntId", 0)
                .orderBy("externalIntId", QueryCore::Descending)
                .limit(1)
                .integerProperty("externalIntId");
        };
        QCOMPARE(greatestSqlId(), QList<qint64>{30});
        QCOMPARE(companies.query().equal("externalIntId", 12).findFirst()->name, QStringLiteral("ALPHA 3"));

        // Contains folds case and takes % and _ literally; sorting without regard to case.
        QCOMPARE(names(companies.query()
                           .contains("name", QStringLiteral("alpha"))
                           .orderBy("name", QueryCore::Ascending, true)
                           .find()),
                 (QStringList{QStringLiteral("Alpha"), QStringLiteral("ALPHA 3"),
                              QStringLiteral("alphabet 50%")}));
        QCOMPARE(companies.query().contains("name", QStringLiteral("0%")).count(), 1);
        QCOMPARE(companies.query().contains("name", QStringLiteral("a_x")).count(), 1);
        // As a wildcard, % would let this match "Gamma_x", so a count of 0 proves that it is taken
        // literally.
        QCOMPARE(companies.query().contains("name", QStringLiteral("a%x")).count(), 0);
        // The last argument makes case matter, which leaves "alphabet 50%" and drops "Alpha" and
        // "ALPHA 3".
        QCOMPARE(companies.query().contains("name", QStringLiteral("alpha"), true).count(), 1);

        // Paging.
        QCOMPARE(
            names(companies.query().orderBy("name", QueryCore::Ascending, true).offset(1).limit(2).find()),
            (QStringList{QStringLiteral("ALPHA 3"), QStringLiteral("alphabet 50%")}));
        // Both bounds are included: 7 and 12 match, while 0 and 30 do not.
        QCOMPARE(companies.query().between("externalIntId", 7, 12).count(), 2);
        QCOMPARE(companies.query().equal("isToSynchronize", true).count(), 0);

        auto devices = temp.store().collection<AdminDevice>();
        // With no rows the result is an empty list, not a list holding 0.
        QVERIFY(devices.query().greater("externalIntId", 0).integerProperty("externalIntId").isEmpty());

        // A property that is not stored is refused, never put into SQL.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 companies.query().equal("name; DROP TABLE AdminCompany", 1).count());
        // This property exists in the record type, yet it has no column and is refused like an
        // unknown one.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 companies.query().equal("peppolHistory", QStringLiteral("x")).count());
        QCOMPARE(companies.count(), 5);
    }

    void notificationsOncePerCommittedTransaction() {
        TempStore temp;
        ChangeLog log;
        auto companies = temp.store().collection<AdminCompany>();
        QList<AdminCompany> three{company(QStringLiteral("a")), company(QStringLiteral("b")),
                                  company(QStringLiteral("c"))};
        // Three records are written in one transaction, so the collection is announced once and
        // not three times.
        companies.putMany(three);
        QCOMPARE(log.take(), QStringList{QStringLiteral("AdminCompany")});

        {
            // Leaving the block without commit() rolls back, so neither the device row nor a
            // queued signal may remain.
            WriteTransaction transaction(temp.store());
            companies.put(three[0]);
            AdminDevice device;
            temp.store().collection<AdminDevice>().put(device);
            // Not committed: nothing announced yet, and nothing at all after the rollback.
        }
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(temp.store().collection<AdminDevice>().count(), 0);

        {
            // The puts join this outer transaction instead of committing one by one. Two companies
            // and one device therefore give two announcements, one per collection.
            WriteTransaction transaction(temp.store());
            companies.put(three[0]);
            companies.put(three[1]);
            AdminDevice device;
            temp.store().collection<AdminDevice>().put(device);
            transaction.commit();
        }
        QStringList changes = log.take();
        // The test does not depend on the order in which the collections are announced.
        changes.sort();
        QCOMPARE(changes, (QStringList{QStringLiteral("AdminCompany"), QStringLiteral("AdminDevice")}));

        temp.store().clearAll();
        changes = log.take();
        // Just companies and a device were stored, so clearing also announces collections that
        // held no rows.
        QCOMPARE(changes.size(), 12);
        QCOMPARE(companies.count(), 0);
    }

    void twoThreadsSeeEachOthersWrites() {
        TempStore temp;
        auto companies = temp.store().collection<AdminCompany>();
        AdminCompany mine = company(QStringLiteral("from the main thread"));
        companies.put(mine);

        QThread *mainThread = QThread::currentThread();
        QThread *announcedOn = nullptr;
        // Belongs to the main thread, so a queued signal sent from the worker is delivered there.
        // It is declared after announcedOn and destroyed before it, which ends the connection
        // while the captured variable is still valid.
        QObject receiver;
        connect(
            StoreNotifier::instance(), &StoreNotifier::collectionChanged, &receiver,
            [&](const QString &) { announcedOn = QThread::currentThread(); }, Qt::QueuedConnection);

        // Stays at -1 if the worker does not get as far as counting, which cannot be confused with
        // an empty store.
        qint64 seenByWorker = -1;
        Store *workerStore = nullptr;
        QThread *worker = QThread::create([&] {
            Store &store = LocalStoreService::get(); // its own connection
            // Kept for its address only. The worker closes the store before it ends, so the
            // pointer must not be dereferenced afterwards.
            workerStore = &store;
            seenByWorker = store.collection<AdminCompany>().count();
            AdminCompany theirs = company(QStringLiteral("from the worker"));
            store.collection<AdminCompany>().put(theirs);
            // Closes the connection of this thread; the one of the main thread stays open and is
            // used again below.
            waitForTask(LocalStoreService::close());
        });
        worker->start();
        // The worker writes to local variables of this test, so they may be read only after it has
        // finished. The wait is limited to ten seconds.
        QVERIFY(worker->wait(10000));
        delete worker;
        QCOMPARE(seenByWorker, 1);
        QVERIFY(workerStore != &temp.store());
        QCOMPARE(companies.count(), 2);
        // Runs the event loop until the queued signal arrives or the time is up; a plain
        // comparison could come too early.
        QTRY_COMPARE(announcedOn, mainThread);
    }

    // A load drops the secondary indexes and the search index of its collection only; they come
    // back when built, and a store left without them (the load stopped half-way) has them again
    // once opened.
    void indexesDroppedForALoadComeBack() {
        TempStore temp;
        // Asks the SQLite catalogue directly, and sorts by name so that two lists can be compared.
        const auto indexes = [&temp](const char *table) {
            QStringList names;
            SqlRow row(temp.store().connection().prepare(
                "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? ORDER BY name"));
            // SQLite counts parameters from 1 but result columns from 0, as in row.text(0) below.
            row.bindText(1, QLatin1String(table));
            StatementScope scope(row.statement());
            while (row.step())
                names.append(row.text(0));
            return names;
        };
        AdminCompany stored = company(QStringLiteral("Alpha"), 7);
        temp.store().collection<AdminCompany>().put(stored);
        const auto searchable = [&temp] {
            SqlRow row(temp.store().connection().prepare("SELECT COUNT(*) FROM \"AdminCompany_search\""));
            StatementScope scope(row.statement());
            return row.step() ? row.integer(0) : -1;
        };
        // Taken before anything is dropped, to serve as the complete lists that must be restored.
        const QStringList companies = indexes("AdminCompany");
        const QStringList users = indexes("AdminUser");
        QVERIFY(companies.contains(QStringLiteral("AdminCompany_name_nocase")));
        temp.store().dropIndexesForLoad("AdminCompany");
        // The load looks records up and writes them by their SQL id, and it and the window count
        // the edits by their flag: those two stay.
        QCOMPARE(indexes("AdminCompany"), (QStringList{QStringLiteral("AdminCompany_isToSynchronize"),
                                                       QStringLiteral("AdminCompany_sqlId")}));
        // The table of another collection must keep its indexes during the load.
        QCOMPARE(indexes("AdminUser"), users);
        QCOMPARE(searchable(), qint64(0));
        temp.store().buildIndexes();
        QCOMPARE(indexes("AdminCompany"), companies);
        QCOMPARE(searchable(), qint64(1)); // the search index is filled from the table again

        // Dropped again without buildIndexes(), as if the load had stopped here.
        temp.store().dropIndexesForLoad("AdminCompany");
        // Opening a second store on the same directory restores the indexes. The check still goes
        // through the first connection, which sees the change because both use one file.
        Store reopened(temp.directory());
        QCOMPARE(indexes("AdminCompany"), companies);
        QCOMPARE(searchable(), qint64(1));
    }

    void unopenableStoreGivesAClearFailure() {
        QTemporaryDir dir;
        // A plain file sits where the path below needs a directory, so "file/sub" cannot be
        // created.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LocalStoreService::setDataDirectory(dir.filePath(QStringLiteral("file/sub")));
        try {
            LocalStoreService::get();
            QFAIL("opening under a plain file must fail");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().startsWith(QLatin1String("Cannot open the local store \"DbAccess\"")),
                     qPrintable(error.message()));
        }
        // After a failed opening no half-open store may be left registered.
        QVERIFY(!LocalStoreService::isOpen());

        QFile corrupt(Store::filePath(dir.path()));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        // Two pages of 4096 bytes without the SQLite header, so the file exists and can be read
        // but is recognised as no database.
        corrupt.write(QByteArray(8192, 'x'));
        corrupt.close();
        LocalStoreService::setDataDirectory(dir.path());
        try {
            LocalStoreService::get();
            QFAIL("a corrupt file must not open");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().contains(QLatin1String("not a database")), qPrintable(error.message()));
        }
        // Later code should not keep pointing at the temporary directory, which is deleted on
        // return.
        LocalStoreService::setDataDirectory({});
    }
};

// Creates the QCoreApplication whose event loop delivers the queued change signals.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
