/*
 * Loads company records from a running cloud server into a fresh local store and checks the
 * records, the saved position, the journal and the requests that were sent. The cases enter at
 * three levels of TableImport: importInStore chooses between a full load and changes by version or
 * date, importAll walks a full load page by page, and insertInStore writes records already
 * received. Requests are read back from the client's log, so a case clears or creates its
 * LogCapture just before the run it looks at. The server is shared and keeps what earlier cases
 * posted, which is why expected ids and counts are mostly read from the cloud or given as lower
 * bounds; the broken page case starts a larger server of its own.
 */
#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "cloud/TableLastSyncDAO.h"
#include "local/SettingsService.h"
#include "local/SynchronizationLDAO.h"
#include "session/SessionService.h"
#include "store/SqlRow.h"
#include "store/StoreNotifier.h"
#include "sync/TableImport.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

namespace {
const QString kCompanies = QStringLiteral("admincompany");

// The day is fixed, so dates built here differ by hour and minute alone.
DateTime at(int hour, int minute) {
    return DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(hour, minute)));
}

// Without a saved setting the empty QVariant yields a default DateTime, which is not valid.
DateTime savedDate(Store &store, const QString &key) {
    return SettingsService::getSettingInWorkerSync(store, key, QVariant()).value<DateTime>();
}

// The filters of the company lists the client asked for, decoded; "" for a list without one.
QStringList requestedFilters(const LogCapture &log) {
    // Works on the log lines of the form "INF:http...", where mid(4) cuts the "INF:" to leave the
    // URL. Requests whose path does not end in the company table are passed over.
    QStringList filters;
    for (const QString &line : log.linesStartingWith(QStringLiteral("INF:http"))) {
        const QUrl url(line.mid(4));
        if (!url.path().endsWith(kCompanies))
            continue;
        // The query is taken still encoded, so that an escaped character inside the filter cannot
        // be mistaken for a separator, and is decoded only after "where=" is cut:
        // "where=%5BSQLID%5D%20%3E%200" gives "[SQLID] > 0". Another kind of query, such as
        // "ctversion=12", is returned as it stands.
        const QString query = url.query(QUrl::FullyEncoded);
        filters << (query.startsWith(QLatin1String("where="))
                        ? QUrl::fromPercentEncoding(query.mid(6).toUtf8())
                        : query);
    }
    return filters;
}

// Posted to the cloud, a record with SQL id 0 becomes a new row, while another id changes the row
// that has it.
AdminCompany company(qint64 sqlId, const QString &name) {
    AdminCompany c;
    c.externalIntId = sqlId;
    c.name = name;
    c.createdBy = c.modifiedBy = QStringLiteral("test");
    return c;
}
} // namespace

class TestCloudImport : public QObject {
    Q_OBJECT

    CloudServerProcess server{
        CloudServerProcess::Options{25, QStringLiteral("admin"), false, {}, {}, {}, {}}};
    ApiParam api;

    // Gives the highest SQL id of the company table at this moment, which the imports take as the
    // end of a full load. A case that adds records during a load must therefore read it first.
    qint64 maxSqlId() {
        TableLastSync table;
        table.tableName = kCompanies;
        table.isUpdatedOnly = false;
        return waitForTask(TableLastSyncDAO::getList({table}, api)).first().maxSqlId;
    }

    // Posts raw records to the cloud behind the client's back.
    QJsonArray cloudPost(const QList<AdminCompany> &records) {
        // Goes through the server helper instead of the DAO, so neither the store nor the client's
        // position knows of the change. The comma is added once the body is longer than its
        // opening bracket. The answer lists the records in the order posted; a body that is not
        // JSON gives an empty array.
        QByteArray body = "[";
        for (const AdminCompany &record : records)
            body += (body.size() > 1 ? "," : "") + record.toJson().toJson();
        body += ']';
        const CloudServerProcess::Reply reply =
            server.request("POST", kCompanies + QStringLiteral("/list?transaction=true"), body, api.dbToken);
        return QJsonDocument::fromJson(reply.body).array();
    }

private slots:
    void initTestCase() {
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        api.baseUrl = server.baseUrl();
        api.dbToken = server.login();
        // Some DAO calls, such as insertOne further down, are given no ApiParam; the session's
        // copy serves them and so needs the URL and token set above.
        SessionService::apiParam() = api;
    }

    // A full import, then the cloud's changes by change-tracking version: updates keep their
    // local key, deletions remove, unknown deletions are only counted.
    void fullImportThenChangesByVersion() {
        TempStore temp;
        Store &store = temp.store();
        Synchronization sync = SynchronizationLDAO::newImport();
        // Marks the table as waiting for its first load; the import has to clear this once the
        // load is complete.
        SettingsService::saveSettingInWorkerSync(store, BaseDAO::keyIsInitialImport(kCompanies), true);
        LogCapture log;
        const DateTime full =
            waitForTask(TableImport<AdminCompanyDAO>::importInStore(store, api, sync, maxSqlId()));
        QVERIFY(!full.isValid()); // no import position was given
        const QList<AdminCompany> cloud = waitForTask(AdminCompanyDAO::getList(api));
        QList<AdminCompany> local = store.collection<AdminCompany>().query().orderBy("externalIntId").find();
        // Plain counts can be compared because no earlier case has deleted anything: getList also
        // returns deleted records, which a load does not store.
        QCOMPARE(local.size(), cloud.size());
        QVERIFY(local.size() >= 25);
        DateTime newest;
        for (const AdminCompany &c : std::as_const(local))
            newest = std::max(newest, c.modified);
        // The saved position is the greatest modification date among the stored records, and the
        // next import by date starts from it.
        QCOMPARE(savedDate(store, BaseDAO::keyLastModDate(kCompanies)), newest);
        // The default asked for is true, so a setting that was simply absent would not pass for a
        // cleared one.
        QCOMPARE(
            SettingsService::getSettingInWorkerSync(store, BaseDAO::keyIsInitialImport(kCompanies), true),
            QVariant(false));
        QCOMPARE(sync.tables.size(), 1);
        QCOMPARE(sync.tables[0].tableName, kCompanies);
        QCOMPARE(sync.tables[0].countSynced, local.size());
        QVERIFY(sync.tables[0].done);
        QVERIFY(log.lines().contains(QStringLiteral("INF:get ALL adminCompany")));
        QVERIFY(log.contains(QStringLiteral(" admincompany imported in ")));
        QVERIFY(log.contains(QStringLiteral(" / savedLastModDate = null")));
        QVERIFY(!log.contains(QStringLiteral("[STORE]"))); // an initial import does not log each record

        // Changes in the cloud after the version the client knows.
        const qint64 version = waitForTask(TableLastSyncDAO::getChangeTrackingCurrentVersion(api));
        AdminCompany renamed = local[2];
        renamed.name = QStringLiteral("Renamed");
        AdminCompany removed = local[4];
        removed.deleted = true;
        // The order matters: index 3 of the answer is the ghost, whose new SQL id is needed to
        // delete it.
        const QJsonArray posted = cloudPost(
            {renamed, removed, company(0, QStringLiteral("Brand new")), company(0, QStringLiteral("Ghost"))});
        // Created and deleted between two imports, so the client meets it for the first time as a
        // deletion.
        AdminCompany ghost = company(qint64(posted[3].toObject()[QStringLiteral("sqlId")].toDouble()),
                                     QStringLiteral("Ghost"));
        ghost.deleted = true;
        cloudPost({ghost});

        log.clear();
        Synchronization changes = SynchronizationLDAO::newImport();
        const DateTime date = waitForTask(TableImport<AdminCompanyDAO>::importInStore(
            store, api, changes, 0, LastModification{version, newest}, QStringLiteral("[SQLID] = 1")));
        // With a known version the request carries the version alone; neither the date nor the
        // filter passed above is sent.
        QCOMPARE(requestedFilters(log), QStringList{QStringLiteral("ctversion=") + QString::number(version)});
        // The four are the renamed, the removed, the new and the ghost record.
        QCOMPARE(changes.tables[0].countSynced, 4); // the unknown deletion counts too
        // Found under the old local id, which shows that the update went into the existing row and
        // did not replace it by a new one.
        const std::optional<AdminCompany> nowRenamed = store.collection<AdminCompany>().get(local[2].id);
        QVERIFY(nowRenamed);
        QCOMPARE(nowRenamed->name, QStringLiteral("Renamed"));
        QVERIFY(!store.collection<AdminCompany>().get(local[4].id));
        QCOMPARE(store.collection<AdminCompany>().count(), local.size()); // -1 removed +1 new
        QCOMPARE(store.collection<AdminCompany>().query().equal("name", QStringLiteral("Brand new")).count(),
                 1);
        QCOMPARE(store.collection<AdminCompany>().query().equal("name", QStringLiteral("Ghost")).count(), 0);
        QVERIFY(date > newest);
        // The ghost's deletion is the latest change, so its date becomes the new position although
        // nothing was removed here for it. Leaving it out would place the position before a change
        // already handled.
        QCOMPARE(date, waitForTask(AdminCompanyDAO::getList(api, std::nullopt,
                                                            QStringLiteral("[SQLID] = ") +
                                                                QString::number(ghost.externalIntId)))
                           .first()
                           .modified);
        QCOMPARE(savedDate(store, BaseDAO::keyLastModDate(kCompanies)), date);
        QVERIFY(log.contains(QStringLiteral("VER:[STORE] adminCompany update ")));
        QVERIFY(log.contains(QStringLiteral("VER:[STORE] adminCompany insert ")));
        QVERIFY(log.contains(QStringLiteral("VER:[STORE] adminCompany delete ")));
        QVERIFY(log.contains(QStringLiteral("INF:get adminCompany modified since CT = ") +
                             QString::number(version) + QStringLiteral(" date = ")));
    }

    // Version 0 means no change-tracking position, so the modification date decides what is asked
    // for, provided the store already holds records.
    void changesByDate() {
        TempStore temp;
        Store &store = temp.store();
        Synchronization sync = SynchronizationLDAO::newImport();
        LogCapture log;
        // Nothing held locally: everything, whatever the date.
        waitForTask(
            TableImport<AdminCompanyDAO>::importInStore(store, api, sync, 0, LastModification{0, at(10, 0)}));
        QCOMPARE(requestedFilters(log), QStringList{QString()});
        const qint64 count = store.collection<AdminCompany>().count();
        QVERIFY(count >= 25);
        // One millisecond past the newest date held, so no record already stored matches the
        // "greater than" filter and the one posted next is the only change expected.
        const DateTime since = savedDate(store, BaseDAO::keyLastModDate(kCompanies)).addUsecs(1000);

        cloudPost({company(0, QStringLiteral("Later"))});
        log.clear();
        const DateTime date = waitForTask(TableImport<AdminCompanyDAO>::importInStore(
            store, api, sync, 0, LastModification{0, since}, QStringLiteral("[SQLID] > 0")));
        // The caller's filter is put in parentheses behind the date condition, so an OR inside it
        // could not widen the request.
        QCOMPARE(requestedFilters(log),
                 QStringList{BaseDAO::filterModDateGT(since) + QStringLiteral(" AND ([SQLID] > 0)")});
        QCOMPARE(store.collection<AdminCompany>().count(), count + 1);
        QVERIFY(date > since);
    }

    void pagesOfAFullImport_data() {
        // A page spans 100000 SQL ids and the first starts after the highest id held, here 250. Up
        // to 250100 that gives starts at 251, 100251 and 200251; the next, 300251, is past the
        // end. The last page keeps its full width and is not cut at maxSqlId. With an end of 249
        // the held 250 is ignored and the load starts at 1.
        QTest::addColumn<qint64>("maxSqlId");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ranges");
        QTest::newRow("three pages") << qint64(250100) << QString()
                                     << QStringList{QStringLiteral("[SQLID] BETWEEN 251 AND 100250"),
                                                    QStringLiteral("[SQLID] BETWEEN 100251 AND 200250"),
                                                    QStringLiteral("[SQLID] BETWEEN 200251 AND 300250")};
        QTest::newRow("with a filter")
            << qint64(251) << QStringLiteral("[deleted] = 0")
            << QStringList{QStringLiteral("[SQLID] BETWEEN 251 AND 100250 AND ([deleted] = 0)")};
        // A record held past maxSqlId was created here after the load began: it is not the load's.
        QTest::newRow("a record created here meanwhile")
            << qint64(249) << QString() << QStringList{QStringLiteral("[SQLID] BETWEEN 1 AND 100000")};
    }
    void pagesOfAFullImport() {
        QFETCH(qint64, maxSqlId);
        QFETCH(QString, filter);
        QFETCH(QStringList, ranges);
        TempStore temp;
        Store &store = temp.store();
        // This record sets the start of the load; the one below, with SQL id 0, has no place in
        // the cloud's numbering and must not affect it.
        AdminCompany held = company(250, QStringLiteral("Held"));
        store.collection<AdminCompany>().put(held);
        AdminCompany local = company(0, QStringLiteral("Not yet exported"));
        store.collection<AdminCompany>().put(local);
        SettingsService::saveSettingInWorkerSync(store, BaseDAO::keyIsInitialImport(kCompanies), true);
        Synchronization sync = SynchronizationLDAO::newImport();
        LogCapture log;
        waitForTask(TableImport<AdminCompanyDAO>::importAll(store, api, sync, maxSqlId, filter));
        QCOMPARE(requestedFilters(log), ranges);
        // The first load counts as complete once the last page has gone through.
        QCOMPARE(
            SettingsService::getSettingInWorkerSync(store, BaseDAO::keyIsInitialImport(kCompanies), true),
            QVariant(false));
    }

    void failureIsRecordedInTheJournal() {
        TempStore temp;
        // Only the first request for the companies fails. The one maxSqlId() makes while the
        // arguments are evaluated does not use the fault up.
        QVERIFY(server.setFaults(
            {{QStringLiteral("fail"),
              QJsonObject{{QStringLiteral("nth"), 1},
                          {QStringLiteral("status"), 500},
                          {QStringLiteral("body"), QStringLiteral("Exception: db down at orvane_api.Q")},
                          {QStringLiteral("target"), kCompanies}}}}));
        Synchronization sync = SynchronizationLDAO::newImport();
        try {
            waitForTask(TableImport<AdminCompanyDAO>::importInStore(temp.store(), api, sync, maxSqlId()));
            // Reached only if nothing was thrown; QFAIL then leaves the test function at once.
            QFAIL("the import did not fail");
        } catch (const Failure &failure) {
            // The exception carries no text, because the reason is already in the journal.
            QCOMPARE(failure.message(), QString());
        }
        QCOMPARE(sync.tables.size(), 1);
        // From the body "Exception: db down at orvane_api.Q" the prefix and the part from "at" on
        // are dropped and the status is added, with two spaces before it.
        QCOMPARE(sync.tables[0].errorMessage, QStringLiteral("db down  (500)"));
        QVERIFY(sync.tables[0].done);
        // Read back through the journal, so the error is known to be saved and not just set on the
        // object in memory.
        QCOMPARE(SynchronizationLDAO::getSync(sync.id)->tables[0].errorMessage,
                 QStringLiteral("db down  (500)"));
        QCOMPARE(temp.store().collection<AdminCompany>().count(), 0);
    }

    // A company created on a screen while its table still waits for its first load: the cloud gives
    // it the next SQL id, which must not pass for the end of the load, and the load's last page,
    // which brings it too, must not store it twice.
    void aRecordCreatedDuringTheFirstLoadStopsNothing() {
        TempStore temp;
        Store &store = temp.store();
        // Must be read before insertOne, as afterwards the new record would itself be the end of
        // the load.
        const qint64 loadEnd = maxSqlId();
        AdminCompany created = company(0, QStringLiteral("Created during the load"));
        created.externalIntId = waitForTask(AdminCompanyDAO::insertOne(created));
        QVERIFY(created.externalIntId > loadEnd);
        // The store now holds an id beyond the end of the load. Taken as the place to resume from,
        // it would make the load skip the older records.
        store.collection<AdminCompany>().put(created);
        SettingsService::saveSettingInWorkerSync(store, BaseDAO::keyIsInitialImport(kCompanies), true);
        Synchronization sync = SynchronizationLDAO::newImport();
        waitForTask(TableImport<AdminCompanyDAO>::importAll(store, api, sync, loadEnd, {}));
        QList<qint64> cloudIds;
        for (const AdminCompany &c : waitForTask(AdminCompanyDAO::getList(api)))
            if (!c.deleted) // a load stores no deleted record
                cloudIds.append(c.externalIntId);
        // Both lists are in ascending order, so one comparison finds a record left out as well as
        // one stored twice, which would repeat its id.
        std::sort(cloudIds.begin(), cloudIds.end());
        QVERIFY(cloudIds.size() > 20);
        QCOMPARE(store.collection<AdminCompany>()
                     .query()
                     .orderBy("externalIntId")
                     .integerProperty("externalIntId"),
                 cloudIds);
    }

    // A page several chunks long that breaks after some of them were stored: they go again, the
    // secondary indexes dropped for the load are back, and the next run brings every record once.
    // An edit made here and not yet exported stays through both, neither lost nor doubled.
    void brokenPageOfALoadLeavesNothing_data() {
        QTest::addColumn<bool>("withEdit");
        QTest::newRow("empty store") << false;
        QTest::newRow("an edit waiting for export") << true;
    }
    void brokenPageOfALoadLeavesNothing() {
        QFETCH(bool, withEdit);
        // The answer must be long enough to be stored in several chunks before it breaks, so this
        // case has its own server with 8000 companies and leaves the shared one small.
        CloudServerProcess big(
            CloudServerProcess::Options{8000, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(big.start(), qPrintable(big.lastError()));
        ApiParam bigApi = api;
        bigApi.baseUrl = big.baseUrl();
        bigApi.dbToken = big.login();
        TempStore temp;
        Store &store = temp.store();
        // Counts the indexes of the whole database as SQLite lists them. The -1 for a query
        // without a row can never equal a real count.
        const auto indexCount = [&store] {
            SqlRow row(store.connection().prepare("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"));
            StatementScope scope(row.statement());
            return row.step() ? row.integer(0) : -1;
        };
        const qint64 indexes = indexCount();
        // The cloud has a record with this SQL id too, so the load brings a second version of it.
        // The edit must also not be taken as the point where an earlier load stopped, or lower ids
        // of the cloud would be left out.
        AdminCompany edit = company(5, QStringLiteral("Edited here"));
        edit.isToSynchronize = true;
        if (withEdit)
            store.collection<AdminCompany>().put(edit);
        TableLastSync table;
        table.tableName = kCompanies;
        table.isUpdatedOnly = false;
        const qint64 maxSqlId = waitForTask(TableLastSyncDAO::getList({table}, bigApi)).first().maxSqlId;
        LogCapture log;
        Synchronization sync = SynchronizationLDAO::newImport();
        // The answer breaks half-way; how much of it the client reads before it sees the break
        // depends on timing, and the case needs a chunk stored first: a break seen earlier is tried
        // again (it must leave nothing as well).
        for (int attempt = 0; attempt < 5 && sync.tables.value(0).countSynced == 0; ++attempt) {
            // Set again for each attempt, because the previous one used up its single drop.
            QVERIFY(big.setFaults(
                {{QStringLiteral("drop"),
                  QJsonObject{{QStringLiteral("nth"), 1}, {QStringLiteral("target"), kCompanies}}}}));
            // A new journal entry each time, so that countSynced speaks of this attempt alone.
            sync = SynchronizationLDAO::newImport();
            bool failed = false;
            try {
                waitForTask(TableImport<AdminCompanyDAO>::importAll(store, bigApi, sync, maxSqlId, {}));
            } catch (const std::exception &) {
                failed = true;
            }
            QVERIFY(failed);
            // Nothing of the broken page may remain, however much of it was stored; the waiting
            // edit is the one record left.
            QCOMPARE(store.collection<AdminCompany>().count(), qint64(withEdit ? 1 : 0));
        }
        // The journal keeps its count of records written although they were taken out again, which
        // is how the test knows that the break came late enough. Without a stored chunk the checks
        // on the clean-up would prove nothing.
        QVERIFY2(sync.tables.value(0).countSynced > 0, "no chunk was stored before the break");
        QCOMPARE(store.collection<AdminCompany>().count(), qint64(withEdit ? 1 : 0));
        QCOMPARE(indexCount(), indexes);

        QVERIFY(big.setFaults({{QStringLiteral("reset"), true}}));
        // Uses the journal entry of the broken run again, and has to start from the beginning of
        // the table, since no page was completed.
        waitForTask(TableImport<AdminCompanyDAO>::importAll(store, bigApi, sync, maxSqlId, {}));
        QList<qint64> cloudIds;
        for (const AdminCompany &company : waitForTask(AdminCompanyDAO::getList(bigApi)))
            cloudIds.append(company.externalIntId);
        std::sort(cloudIds.begin(), cloudIds.end());
        QCOMPARE(cloudIds.size(), qsizetype(8000));
        QCOMPARE(store.collection<AdminCompany>()
                     .query()
                     .orderBy("externalIntId")
                     .integerProperty("externalIntId"),
                 cloudIds);
        QCOMPARE(indexCount(), indexes);
        if (withEdit) {
            // The edit won over the cloud's version of id 5 and is still marked for export. The id
            // comparison above already showed that there is exactly one such record.
            const std::optional<AdminCompany> kept =
                store.collection<AdminCompany>().query().equal("externalIntId", qint64(5)).findFirst();
            QCOMPARE(kept->name, QStringLiteral("Edited here"));
            QVERIFY(kept->isToSynchronize);
        }
    }

    // The high-water mark only moves forward; while it is absent the first record sets it.
    void highWaterMark_data() {
        QTest::addColumn<DateTime>("newest");
        QTest::addColumn<QList<DateTime>>("modified");
        QTest::addColumn<DateTime>("expected");
        // From 10:15 the mark ignores 10:00 and the absent date, rises to 10:30 and ignores 9:00.
        QTest::newRow("greatest of the answer")
            << at(10, 15) << QList<DateTime>{at(10, 0), {}, at(10, 30), at(9, 0)} << at(10, 30);
        QTest::newRow("never earlier") << at(11, 0) << QList<DateTime>{at(10, 0), at(10, 30)} << at(11, 0);
        // The absent date sets nothing, 9:00 becomes the mark and 8:00 cannot lower it.
        QTest::newRow("absent, then the first")
            << DateTime() << QList<DateTime>{{}, at(9, 0), at(8, 0)} << at(9, 0);
        QTest::newRow("all absent") << DateTime() << QList<DateTime>{{}, {}} << DateTime();
    }
    void highWaterMark() {
        QFETCH(DateTime, newest);
        QFETCH(QList<DateTime>, modified);
        QFETCH(DateTime, expected);
        TempStore temp;
        QList<AdminCompany> records;
        for (qsizetype i = 0; i < modified.size(); ++i) {
            // Distinct SQL ids above 0, because records with a lower id are skipped and the count
            // below would not match.
            records << company(1000 + i, QStringLiteral("c"));
            records.last().modified = modified[i];
        }
        Synchronization sync = SynchronizationLDAO::newImport();
        QCOMPARE(TableImport<AdminCompanyDAO>::insertInStore(temp.store(), sync, records, newest, false),
                 expected);
        // A record without a modification date is stored like the others; it just does not move
        // the mark.
        QCOMPARE(temp.store().collection<AdminCompany>().count(), modified.size());
    }

    // Records go in with one transaction per ten progress steps of the journal, committed
    // together with the progress; records with an impossible sqlId are skipped, never stored.
    void writesCommitWithTheProgress() {
        TempStore temp;
        Store &store = temp.store();
        Synchronization sync = SynchronizationLDAO::newImport();
        // Saved first, so that the handler below finds the entry: value() throws on an empty
        // result.
        SynchronizationLDAO::saveSync(store, sync);
        QList<AdminCompany> records;
        for (int i = 1; i <= 2550; ++i)
            records << company(i, QStringLiteral("Company %1").arg(i));
        // Both invalid records fall into the first thousand. The first commit still has 1000
        // companies, so skipped records take no place in a transaction.
        records.insert(10, company(0, QStringLiteral("Zero")));
        records.insert(20, company(-3, QStringLiteral("Negative")));
        QList<QPair<qint64, qint64>> commits; // (companies stored, progress saved) at each commit
        // Destroyed at the end of the test before the list and the store, which ends the
        // connection, so the lambda cannot run with references to variables that are gone.
        QObject receiver;
        connect(StoreNotifier::instance(), &StoreNotifier::collectionChanged, &receiver,
                [&](const QString &collection) {
                    // Changes of other collections, such as the journal's own, are not commits of
                    // companies.
                    if (collection != QLatin1String(AdminCompany::collection))
                        return;
                    // Runs synchronously with the notification, so it sees the store as that
                    // commit left it: companies and progress must already agree.
                    const Synchronization saved = store.collection<Synchronization>().get(sync.id).value();
                    commits.append({store.collection<AdminCompany>().count(),
                                    saved.tables.isEmpty() ? 0 : saved.tables.first().countSynced});
                });
        LogCapture log;
        TableImport<AdminCompanyDAO>::insertInStore(store, sync, records, DateTime(), true);
        // A transaction of ten steps holds 1000 records, so a step is 100. The last one commits
        // the remaining 550, but the progress stops at 2500, since the final 50 do not fill a
        // step.
        const QList<QPair<qint64, qint64>> expected{{1000, 1000}, {2000, 2000}, {2550, 2500}};
        QCOMPARE(commits, expected);
        QCOMPARE(store.collection<AdminCompany>().query().less("externalIntId", qint64(1)).count(),
                 qint64(0));
        QVERIFY(log.lines().contains(QStringLiteral("WRN:admincompany: a record with sqlId 0 is skipped")));
        QVERIFY(log.lines().contains(QStringLiteral("WRN:admincompany: a record with sqlId -3 is skipped")));
    }
};

// The slots run in the order of their declaration, and fullImportThenChangesByVersion relies on
// being the first to touch the cloud.
QTEST_GUILESS_MAIN(TestCloudImport)
#include "tst_cloud_import.moc"
