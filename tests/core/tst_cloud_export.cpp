/*
 * Sends locally edited company records to a running cloud server and checks what the export leaves
 * behind. Each case fills a fresh TempStore, passes the records and a new journal entry to
 * TableExport::postList, then compares the reread store, the captured log, the journal's table and
 * sometimes the cloud itself. Faults set on the server replace or delay its answer, which gives
 * the cases answers of a chosen shape. The server is shared by the whole class, so a record
 * changed in the cloud by one case is still changed for the next.
 */
#include "CloudServerProcess.h"
#include "LogCapture.h"
#include "TempStore.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "local/SynchronizationLDAO.h"
#include "session/SessionService.h"
#include "sync/TableExport.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

namespace {
const QString kCompanies = QStringLiteral("admincompany");

// A SQL id of 0 makes the export insert the record, any other id makes it an update of that cloud
// row. The local id is not set here: storing the list with putMany fills it in, and reread needs
// it.
AdminCompany company(qint64 sqlId, const QString &name) {
    AdminCompany c;
    c.externalIntId = sqlId;
    c.name = name;
    c.createdBy = c.modifiedBy = QStringLiteral("test");
    c.isToSynchronize = true;
    return c;
}

// Records as the store holds them now, in the order of `records`.
QList<AdminCompany> reread(Store &store, const QList<AdminCompany> &records) {
    // Precondition: each record was stored before and has not been removed, as the result of get()
    // is dereferenced directly.
    QList<AdminCompany> result;
    for (const AdminCompany &record : records)
        result << *store.collection<AdminCompany>().get(record.id);
    return result;
}
} // namespace

class TestCloudExport : public QObject {
    Q_OBJECT

    CloudServerProcess server{CloudServerProcess::Options{5, QStringLiteral("admin"), false, {}, {}, {}, {}}};
    ApiParam api;

    // Reads the cloud's own version of a record, independent of the local store, so a flag cleared
    // locally cannot pass for a change made in the cloud. The SQL id must exist there, since
    // first() needs a non-empty list.
    AdminCompany inCloud(qint64 sqlId) {
        return waitForTask(AdminCompanyDAO::getList(api, std::nullopt,
                                                    QStringLiteral("[SQLID] = ") + QString::number(sqlId)))
            .first();
    }

    // The first request for the companies gets this status and body as its answer; later ones are
    // served normally. With status 200 the post succeeds as HTTP, and only the content of the
    // answer is under test.
    bool failOnceWith(int status, const QByteArray &body) {
        return server.setFaults(
            {{QStringLiteral("fail"), QJsonObject{{QStringLiteral("nth"), 1},
                                                  {QStringLiteral("status"), status},
                                                  {QStringLiteral("body"), QString::fromUtf8(body)},
                                                  {QStringLiteral("target"), kCompanies}}}});
    }

private slots:
    void initTestCase() {
        // The server must be up before its URL is read and before login() can return a token.
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        api.baseUrl = server.baseUrl();
        api.dbToken = server.login();
    }
    // Qt Test runs this before each data row too, so a fault still set when a case ended early,
    // such as a delay, does not reach the next one.
    void init() { QVERIFY(server.setFaults({{QStringLiteral("reset"), true}})); }

    // An update the cloud applies, one it cannot (unknown SQL id) and an insert; record by record
    // the applied ones are done, as one transaction nothing is.
    void postMixedList_data() {
        QTest::addColumn<bool>("isTransaction");
        QTest::newRow("record by record") << false;
        QTest::newRow("one transaction") << true;
    }
    void postMixedList() {
        QFETCH(bool, isTransaction);
        TempStore temp;
        Store &store = temp.store();
        // The record comes from the cloud so that its SQL id exists there and the update can be
        // applied. The name differs by row, "Edited 0" then "Edited 1": the first row really
        // writes its name, and with the same text the second row could not tell a rolled back
        // update from an applied one.
        AdminCompany known = waitForTask(AdminCompanyDAO::getList(api)).first();
        known.name = QStringLiteral("Edited ") + QString::number(isTransaction);
        known.isToSynchronize = true;
        // The assertions below rely on this order: 0 is the valid update, 1 the unknown id, 2 the
        // insert.
        QList<AdminCompany> records{known, company(987654, QStringLiteral("Unknown")),
                                    company(0, QStringLiteral("New"))};
        store.collection<AdminCompany>().putMany(records);
        Synchronization sync = SynchronizationLDAO::newExport();
        LogCapture log;
        // A record the cloud cannot update is not a failure of the post: a list still comes back,
        // with one entry for each record sent.
        const std::optional<QList<AdminCompany>> returned =
            waitForTask(TableExport<AdminCompanyDAO>::postList(api, isTransaction, store, records, sync));
        QVERIFY(returned);
        QCOMPARE(returned->size(), 3);
        const QList<AdminCompany> after = reread(store, records);
        const QString unknownId = QString::number(records[1].id);
        QVERIFY(log.lines().contains(QStringLiteral("ERR:  -> ERROR: AdminCompany id ") + unknownId +
                                     QStringLiteral(" not updated in Dravel")));
        QVERIFY(after[1].isToSynchronize);
        // In a transaction the one unknown id undoes its neighbours as well, so both keep their
        // flag, the new record keeps SQL id 0 and the cloud still has the old name.
        if (isTransaction) {
            QVERIFY(after[0].isToSynchronize);
            QVERIFY(after[2].isToSynchronize);
            QCOMPARE(after[2].externalIntId, 0);
            QVERIFY(inCloud(known.externalIntId).name != known.name);
        } else {
            QVERIFY(!after[0].isToSynchronize);
            QVERIFY(!after[2].isToSynchronize);
            QVERIFY(after[2].externalIntId > 0);
            QCOMPARE(after[2].name, QStringLiteral("New"));
            QCOMPARE(inCloud(known.externalIntId).name, known.name);
            QCOMPARE(inCloud(after[2].externalIntId).name, QStringLiteral("New"));
            QVERIFY(log.lines().contains(QStringLiteral("VER:  -> AdminCompany id ") +
                                         QString::number(records[2].id) +
                                         QStringLiteral(" inserted in Dravel with sqlid = ") +
                                         QString::number(after[2].externalIntId)));
            QVERIFY(log.lines().contains(QStringLiteral("VER:  -> AdminCompany id ") +
                                         QString::number(records[0].id) +
                                         QStringLiteral(" updated in Dravel")));
        }
        QVERIFY(log.lines().contains(QStringLiteral("INF:postList 3 AdminCompany to ") + api.baseUrl));
        QVERIFY(log.contains(QStringLiteral("INF:  -> return 3 AdminCompany in ")));
        QVERIFY(log.contains(QStringLiteral("INF:-> 3 updated in ")));
        QCOMPARE(sync.tables.size(), 1);
        // The count covers the records sent, not those applied: it is 3 in both rows, and the
        // refused record leaves no error on the table.
        QCOMPARE(sync.tables[0].countSynced, 3);
        QVERIFY(sync.tables[0].done);
        QCOMPARE(sync.tables[0].errorMessage, QString());
    }

    // Answers matched by position: a 0 SQL id is "not inserted", a missing position leaves its
    // record alone, an extra position makes the whole post fail with nothing marked done.
    void answersByPosition_data() {
        QTest::addColumn<QList<qint64>>("answered");
        QTest::addColumn<QList<qint64>>("sqlIds");
        QTest::addColumn<bool>("failed");
        QTest::newRow("second not inserted") << QList<qint64>{501, 0} << QList<qint64>{501, 0} << false;
        QTest::newRow("shorter answer") << QList<qint64>{501} << QList<qint64>{501, 0} << false;
        QTest::newRow("longer answer") << QList<qint64>{501, 502, 503} << QList<qint64>{0, 0} << true;
    }
    void answersByPosition() {
        QFETCH(QList<qint64>, answered);
        QFETCH(QList<qint64>, sqlIds);
        QFETCH(bool, failed);
        TempStore temp;
        Store &store = temp.store();
        QList<AdminCompany> records{company(0, QStringLiteral("First")),
                                    company(0, QStringLiteral("Second"))};
        store.collection<AdminCompany>().putMany(records);
        QList<AdminCompany> answer;
        // The answered name differs from the stored ones, so copying whole answered records into
        // the store would show in the name check below.
        for (qint64 sqlId : answered)
            answer << company(sqlId, QStringLiteral("answered"));
        QVERIFY(failOnceWith(200, RecordJson::listToJson(answer)));
        Synchronization sync = SynchronizationLDAO::newExport();
        LogCapture log;
        const std::optional<QList<AdminCompany>> returned =
            waitForTask(TableExport<AdminCompanyDAO>::postList(api, false, store, records, sync));
        QCOMPARE(returned.has_value(), !failed);
        const QList<AdminCompany> after = reread(store, records);
        // For the answer {501, 0} the first record takes id 501 and loses its flag, while the
        // second stays at 0 and flagged, ready for the next export. The long answer leaves both at
        // 0 and flagged.
        for (qsizetype i = 0; i < records.size(); ++i) {
            QCOMPARE(after[i].externalIntId, sqlIds[i]);
            QCOMPARE(after[i].isToSynchronize, sqlIds[i] == 0);
            QCOMPARE(after[i].name, records[i].name); // only the flag and the SQL id change
        }
        // Only an explicit 0 at the second position is logged as "not inserted". The answer {501}
        // says nothing about that record, and the answer of three is rejected as a whole.
        QCOMPARE(log.lines().contains(QStringLiteral("ERR:  -> ERROR: AdminCompany id ") +
                                      QString::number(records[1].id) +
                                      QStringLiteral(" not inserted in Dravel")),
                 answered.size() == 2);
        // The table is closed even when the post failed; the error message is what tells the two
        // outcomes apart.
        QVERIFY(sync.tables[0].done);
        QCOMPARE(sync.tables[0].errorMessage.isEmpty(), !failed);
    }

    // Updates answered for other records (the answer's order is not the one sent): nothing is
    // marked as exported, the table fails.
    void updatesAnsweredForOtherRecordsMarkNothing() {
        TempStore temp;
        Store &store = temp.store();
        QList<AdminCompany> records{company(601, QStringLiteral("First")),
                                    company(602, QStringLiteral("Second"))};
        for (AdminCompany &record : records)
            record.isToSynchronize = true;
        store.collection<AdminCompany>().putMany(records);
        // Both ids were sent, only swapped, so checking that an answered id is among those sent
        // would not notice the mismatch; ids have to be compared position by position.
        QList<AdminCompany> answer{company(602, QStringLiteral("Second")),
                                   company(601, QStringLiteral("First"))};
        for (AdminCompany &record : answer)
            record.modified = DateTime::currentDateTime();
        QVERIFY(failOnceWith(200, RecordJson::listToJson(answer)));
        Synchronization sync = SynchronizationLDAO::newExport();
        QVERIFY(!waitForTask(TableExport<AdminCompanyDAO>::postList(api, false, store, records, sync)));
        for (const AdminCompany &after : reread(store, records))
            QVERIFY(after.isToSynchronize);
        // The message names the first position that disagrees: 601 was sent there and 602 came
        // back.
        QCOMPARE(sync.tables[0].errorMessage,
                 QStringLiteral("The cloud answered AdminCompany 602 where 601 was sent"));
    }

    // A refused post is told in the journal; only a failure a later try may pass (5xx, 408, 429, the
    // network) is one the export tries again by itself.
    void failedPostIsRecordedInTheJournal_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("transient");
        QTest::newRow("refused") << 400 << false;
        QTest::newRow("server error") << 503 << true;
        QTest::newRow("too many requests") << 429 << true;
    }
    void failedPostIsRecordedInTheJournal() {
        QFETCH(int, status);
        QFETCH(bool, transient);
        TempStore temp;
        QList<AdminCompany> records{company(0, QStringLiteral("Pending"))};
        temp.store().collection<AdminCompany>().putMany(records);
        QVERIFY(failOnceWith(status, "Exception: record 1: \"name\" is too long"));
        Synchronization sync = SynchronizationLDAO::newExport();
        SynchronizationLDAO::saveSync(temp.store(), sync);
        QVERIFY(!waitForTask(TableExport<AdminCompanyDAO>::postList(api, true, temp.store(), records, sync)));
        QCOMPARE(sync.transientFailure, transient);
        // The message text is checked for the refusal only. There the leading "Exception: " of the
        // body gives way to "Bad request: ", and the same text must be found in the saved journal.
        if (status != 400)
            return;
        QCOMPARE(sync.tables[0].errorMessage, QStringLiteral("Bad request: record 1: \"name\" is too long"));
        QVERIFY(sync.tables[0].done);
        QCOMPARE(SynchronizationLDAO::getSync(sync.id)->tables[0].errorMessage, sync.tables[0].errorMessage);
        QVERIFY(reread(temp.store(), records).first().isToSynchronize);
    }

    // The user saves the records again while the post is on its way: the newer versions stay
    // as saved and marked for the next export; the insert still learns its SQL id.
    void editsDuringThePostAreKept() {
        TempStore temp;
        Store &store = temp.store();
        AdminCompany known = waitForTask(AdminCompanyDAO::getList(api)).first();
        known.name = QStringLiteral("Sent");
        known.isToSynchronize = true;
        QList<AdminCompany> records{known, company(0, QStringLiteral("New, sent"))};
        store.collection<AdminCompany>().putMany(records);
        // The answer is held back for 600 ms and the edit comes after 150 ms, so it falls between
        // sending and answer. The timer can fire because waitForTask keeps the event loop running.
        QVERIFY(server.setFaults({{QStringLiteral("delayMs"), 600}}));
        // The list is captured by value after putMany: the copies carry the local ids, so put()
        // overwrites the stored records, while the list given to postList keeps the names as sent.
        QTimer::singleShot(150, [&store, records] {
            for (AdminCompany record : records) {
                record.name += QStringLiteral(", then edited");
                store.collection<AdminCompany>().put(record);
            }
        });
        Synchronization sync = SynchronizationLDAO::newExport();
        QVERIFY(waitForTask(TableExport<AdminCompanyDAO>::postList(api, false, store, records, sync)));
        const QList<AdminCompany> after = reread(store, records);
        QCOMPARE(after[0].name, QStringLiteral("Sent, then edited"));
        QVERIFY(after[0].isToSynchronize);
        QCOMPARE(after[1].name, QStringLiteral("New, sent, then edited"));
        QVERIFY(after[1].isToSynchronize);
        QVERIFY(after[1].externalIntId > 0);
        // Lifts the delay before the last question to the cloud, which must hold the version sent
        // and not the later edit.
        QVERIFY(server.setFaults({{QStringLiteral("reset"), true}}));
        QCOMPARE(inCloud(after[1].externalIntId).name, QStringLiteral("New, sent"));
    }
};

QTEST_GUILESS_MAIN(TestCloudExport)
#include "tst_cloud_export.moc"
