/*
 * Runs a search twice, once through the companies' search index and once as a plain scan, and
 * expects the same ids in the same order. Every test starts from a new store of 400 companies
 * whose texts are worked out from a running number, so expected hits can be counted by hand.
 * listQuery builds the query for both searches, and compareWithScan runs the pair. Other tests
 * first change the records, the index or the store's version number, some of them through a second
 * Store on the same directory.
 */
#include "TempStore.h"
#include "base/TaskWait.h"
#include "cloud/AdminDAOs.h"
#include "local/SynchronizationLDAO.h"
#include "store/LocalStoreService.h"
#include "sync/TableImport.h"

#include <QTest>

// The companies' substring index: whatever writes the records, a search through the index answers
// exactly what a plain scan of the table answers, in the same order.
namespace {
// Zz, Ab and Ω are shorter than a trigram. The percent, underscore, quotes and backslash are
// characters that a search pattern can take for something other than themselves.
const char *const kNames[] = {"Peeters Bakery",
                              "peeters bakery",
                              "Janssens Garage",
                              "Maes Florist",
                              "Émile Brasserie",
                              "ÉMILE Optics",
                              "100% Printing",
                              "Under_score Logistics",
                              "Quote \"Q\" Consulting",
                              "Back\\slash Builders",
                              "Zz",
                              "Ab",
                              "Ω"};
const char *const kContacts[] = {"Anna Peeters", "Bram Maes", "Chloé Dubois", "", "Noah Leroy"};

// Each field repeats at its own step, so texts, resellers and deletion combine differently.
// company(5) has externalIntId 1005, the name ÉMILE Optics 5, code C0005, contact Anna Peeters and
// reseller 1 + 5 % 3 = 3. Every seventh gets no number after its name: company(168) is called just
// Ω. The same bare name comes back every 91 companies, which leaves equal names for the order by
// id to separate.
AdminCompany company(int i) {
    AdminCompany c;
    c.externalIntId = 1000 + i;
    c.name = QString::fromUtf8(kNames[i % std::size(kNames)]) +
             (i % 7 == 0 ? QString() : QStringLiteral(" %1").arg(i));
    c.code = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
    c.contact = QString::fromUtf8(kContacts[i % std::size(kContacts)]);
    c.resellerId = 1 + i % 3;
    c.deleted = i % 11 == 0;
    return c;
}

// Companies whose texts hold none of the rare characters searched for, in number.
QList<AdminCompany> plainCompanies(int count) {
    QList<AdminCompany> companies;
    for (int i = 0; i < count; ++i) {
        AdminCompany c;
        // Starts far above the 1000 to 1399 that init uses, so no external id occurs twice.
        c.externalIntId = 100000 + i;
        c.name = QStringLiteral("Company %1").arg(i);
        c.code = QStringLiteral("K%1").arg(i);
        companies << c;
    }
    return companies;
}

// Finds companies not marked deleted, in pages of 20. A resellerId of 0 means no limit to one
// reseller; that case leaves out empty names instead. The id as second sort key settles the order
// of equal names, without which two correct searches could page differently.
Query<AdminCompany> listQuery(Store &store, const QString &text, int offset, qint64 resellerId) {
    Query<AdminCompany> query = store.collection<AdminCompany>().query();
    query.equal("deleted", false);
    if (resellerId != 0)
        query.equal("resellerId", resellerId);
    else
        query.notEqual("name", QString());
    query.containsAny({"name", "code", "contact"}, text);
    query.orderBy("name", QueryCore::Ascending, true).orderBy("id").offset(offset).limit(20);
    return query;
}

QList<qint64> ids(const QList<AdminCompany> &companies) {
    QList<qint64> result;
    for (const AdminCompany &c : companies)
        result << c.id;
    return result;
}

// The search through the index and the plain scan, side by side.
void compareWithScan(Store &store, const QString &text, int offset = 0, qint64 resellerId = 0) {
    const QList<qint64> indexed = ids(listQuery(store, text, offset, resellerId).find());
    const QList<qint64> scanned = ids(listQuery(store, text, offset, resellerId).withoutSearchIndex().find());
    // On a mismatch QCOMPARE returns from this helper only: the test is marked as failed, but the
    // caller goes on with its next line.
    QCOMPARE(indexed, scanned);
}
} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> m_temp;

private slots:
    void init() {
        m_temp = std::make_unique<TempStore>();
        QList<AdminCompany> companies;
        for (int i = 0; i < 400; ++i)
            companies << company(i);
        m_temp->store().collection<AdminCompany>().putMany(companies);
    }
    void cleanup() { m_temp.reset(); }

    // The column found is checked apart from the comparison, because two searches that both
    // wrongly find nothing would agree.
    void answersAsThePlainScan_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<qint64>("resellerId");
        QTest::addColumn<bool>("found");
        QTest::newRow("frequent word") << "bakery" << 0 << qint64(0) << true;
        // Anna Peeters is the contact of every fifth company: 80 of 400, of which 8 are deleted.
        // So at least 72 match, and the page at offset 20 is not empty.
        QTest::newRow("frequent word, later page") << "PEETERS" << 20 << qint64(0) << true;
        QTest::newRow("rare code") << "C0123" << 0 << qint64(0) << true;
        QTest::newRow("contact") << "leroy" << 0 << qint64(0) << true;
        QTest::newRow("one reseller's") << "garage" << 0 << qint64(3) << true;
        QTest::newRow("nothing matches") << "zzq" << 0 << qint64(0) << false;
        QTest::newRow("beyond the last page") << "bakery" << 1000 << qint64(0) << false;
        QTest::newRow("one character") << "a" << 40 << qint64(0) << true;
        QTest::newRow("two characters") << "zz" << 0 << qint64(0) << true;
        QTest::newRow("two characters, none") << "qj" << 0 << qint64(0) << false;
        QTest::newRow("one rare character, also a whole name") << "Ω" << 0 << qint64(0) << true;
        QTest::newRow("one character, none") << "ж" << 0 << qint64(0) << false;
        QTest::newRow("one quote") << "\"" << 0 << qint64(0) << true;
        QTest::newRow("one underscore") << "_" << 0 << qint64(0) << true;
        QTest::newRow("one backslash") << "\\" << 0 << qint64(0) << true;
        QTest::newRow("two, one a percent") << "0%" << 0 << qint64(0) << true;
        // LIKE folds ASCII only: "émile" does not find "ÉMILE", though the trigrams fold it.
        QTest::newRow("accent, lower case") << "émile" << 0 << qint64(0) << false;
        QTest::newRow("accent, upper case") << "ÉMILE" << 0 << qint64(0) << true;
        QTest::newRow("percent is a letter") << "100%" << 0 << qint64(0) << true;
        // If one side took the underscore for LIKE's wildcard, it would also find the "ris" in
        // Maes Florist, and the two lists would differ.
        QTest::newRow("underscore is a letter") << "r_s" << 0 << qint64(0) << true;
        QTest::newRow("quote") << "\"q\"" << 0 << qint64(0) << true;
        QTest::newRow("backslash") << "k\\s" << 0 << qint64(0) << true;
        // Company 91 has the bare name Peeters Bakery and the code C0091. This text would be found
        // if the fields were joined by spaces; a match must lie within a single field.
        QTest::newRow("across two fields") << "Bakery C0" << 0 << qint64(0) << false;
    }

    void answersAsThePlainScan() {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(qint64, resellerId);
        QFETCH(bool, found);
        compareWithScan(m_temp->store(), text, offset, resellerId);
        QCOMPARE(!listQuery(m_temp->store(), text, offset, resellerId).find().isEmpty(), found);
    }

    // Replaced, removed, cleared and imported records: the index follows every write.
    void followsEveryWrite() {
        Store &store = m_temp->store();
        auto companies = store.collection<AdminCompany>();
        AdminCompany renamed = *companies.query().equal("externalIntId", qint64(1005)).findFirst();
        const QString before = renamed.name;
        renamed.name = QStringLiteral("Xylophone Works");
        companies.put(renamed);
        compareWithScan(store, QStringLiteral("xylophone"));
        QCOMPARE(listQuery(store, QStringLiteral("xylophone"), 0, 0).find().size(), 1);
        // The answer need not be empty: the old name ÉMILE Optics 5 is also the start of ÉMILE
        // Optics 57, so the scan decides what is left to find.
        compareWithScan(store, before);

        QVERIFY(companies.remove(renamed.id));
        QVERIFY(listQuery(store, QStringLiteral("xylophone"), 0, 0).find().isEmpty());

        // The import writes the cloud's copies through its own path.
        AdminCompany fromCloud = company(7);
        fromCloud.externalIntId = 5000;
        fromCloud.name = QStringLiteral("Yodel Imports");
        AdminCompany changed = *companies.query().equal("externalIntId", qint64(1008)).findFirst();
        const QString formerName = changed.name;
        // The copy is given kNewKey in place of its local key, which leaves externalIntId 1008 to
        // match it by. The check on movedId below shows, for a record treated the same way, that
        // the local key survives the import.
        changed.id = kNewKey;
        changed.name = QStringLiteral("Yodel Renamed");
        // Moved to another reseller, its texts unchanged.
        AdminCompany moved = *companies.query().equal("externalIntId", qint64(1010)).findFirst();
        const qint64 movedId = std::exchange(moved.id, kNewKey);
        // Company 10 began with reseller 1 + 10 % 3 = 2, so the index must follow a change that
        // touches none of the searched texts.
        moved.resellerId = 3;
        Synchronization sync = SynchronizationLDAO::newImport();
        TableImport<AdminCompanyDAO>::insertInStore(store, sync, {fromCloud, changed, moved}, DateTime(),
                                                    false);
        QCOMPARE(listQuery(store, QStringLiteral("yodel"), 0, 0).find().size(), 2);
        compareWithScan(store, QStringLiteral("yodel"));
        compareWithScan(store, QStringLiteral("C0008"));
        compareWithScan(store, formerName);
        QCOMPARE(ids(listQuery(store, QStringLiteral("C0010"), 0, 3).find()), QList<qint64>{movedId});
        compareWithScan(store, QStringLiteral("garage"), 0, 3);

        store.clearAll();
        QVERIFY(listQuery(store, QStringLiteral("yodel"), 0, 0).find().isEmpty());
        QVERIFY(listQuery(store, QStringLiteral("bakery"), 0, 0).find().isEmpty());
    }

    // A store written before the index existed gets it filled when it is opened.
    void anOlderStoreIsIndexedWhenOpened() {
        const QString directory = m_temp->directory();
        {
            Store &store = m_temp->store();
            // Takes away the index tables, the order index and the triggers and sets the version
            // number back, while the company records stay. The first connection is still open when
            // the directory is opened a second time below.
            store.connection().exec("DROP TABLE \"AdminCompany_search_terms\"");
            store.connection().exec("DROP TABLE \"AdminCompany_search\"");
            store.connection().exec("DROP INDEX \"AdminCompany_search_order\"");
            store.connection().exec("DROP TRIGGER \"AdminCompany_search_insert\"");
            store.connection().exec("DROP TRIGGER \"AdminCompany_search_update\"");
            store.connection().exec("DROP TRIGGER \"AdminCompany_search_delete\"");
            store.connection().exec("PRAGMA user_version = 1");
        }
        Store reopened(directory);
        compareWithScan(reopened, QStringLiteral("garage"));
        QVERIFY(!listQuery(reopened, QStringLiteral("garage"), 0, 0).find().isEmpty());
    }

    // Short terms are walked in list order within a budget; past it, a rare one is found through
    // the trigrams that begin with it. A large table, so that the walk runs out.
    void rareShortTermsInALargeTable() {
        Store &store = m_temp->store();
        QList<AdminCompany> plain = plainCompanies(30000);
        store.collection<AdminCompany>().putMany(plain);
        for (const char *text : {"Ω", "zz", "\"", "_", "0%", "ж", "qj"}) {
            compareWithScan(store, QString::fromUtf8(text));
            compareWithScan(store, QString::fromUtf8(text), 20);
        }
        // Every thirteenth company is an Ω, 30 of 400, and numbers 77, 220 and 363 among them are
        // deleted. The 27 left fill the first page and put 7 on the page at offset 20.
        QCOMPARE(listQuery(store, QStringLiteral("Ω"), 0, 0).find().size(), 20);
    }

    // While a load has the index dropped, a search from another connection scans the table.
    void aSearchDuringALoadScansTheTable() {
        Store loader(m_temp->directory());
        loader.dropIndexesForLoad(AdminCompany::collection);
        // Asked on the connection that did not drop the index: it opened the store with the index
        // in place and must still notice the loader's change, and later the rebuilding.
        QVERIFY(!m_temp->store().hasSearchIndex(AdminCompany::collection));
        QVERIFY(!listQuery(m_temp->store(), QStringLiteral("bakery"), 0, 0).find().isEmpty());
        compareWithScan(m_temp->store(), QStringLiteral("Ω"));
        loader.buildIndexes();
        QVERIFY(m_temp->store().hasSearchIndex(AdminCompany::collection));
        compareWithScan(m_temp->store(), QStringLiteral("bakery"));
    }

    // A store whose index was made before fields had their end marks gets it made again.
    void anIndexWithoutEndMarksIsMadeAgain() {
        const QString directory = m_temp->directory();
        {
            Store &store = m_temp->store();
            // Fills the index again with the bare texts of the fields, each row under its
            // company's id, so that it lacks the end marks.
            store.connection().exec("DELETE FROM \"AdminCompany_search\"");
            store.connection().exec("INSERT INTO \"AdminCompany_search\" (rowid, name, code, contact) "
                                    "SELECT id, name, code, contact FROM \"AdminCompany\"");
            store.connection().exec("PRAGMA user_version = 3");
        }
        Store reopened(directory);
        // The large table makes the walk run out, as in rareShortTermsInALargeTable. A bare name
        // such as Ω is too short to give a trigram by itself, so past the budget it is the end
        // marks that let the index find it.
        QList<AdminCompany> plain = plainCompanies(30000);
        reopened.collection<AdminCompany>().putMany(plain);
        compareWithScan(reopened, QStringLiteral("Ω"));
        compareWithScan(reopened, QStringLiteral("zz"));
    }

    // A company edited here while the import brings an older copy keeps the edit for the export.
    void theImportKeepsAnEditNotYetExported() {
        Store &store = m_temp->store();
        auto companies = store.collection<AdminCompany>();
        AdminCompany edited = *companies.query().equal("externalIntId", qint64(1003)).findFirst();
        edited.name = QStringLiteral("Edited here");
        edited.isToSynchronize = true;
        companies.put(edited);
        AdminCompany plain = *companies.query().equal("externalIntId", qint64(1004)).findFirst();

        AdminCompany olderCopy = company(3);
        olderCopy.name = QStringLiteral("From the cloud");
        AdminCompany otherCopy = company(4);
        otherCopy.name = QStringLiteral("Changed in the cloud");
        Synchronization sync = SynchronizationLDAO::newImport();
        TableImport<AdminCompanyDAO>::insertInStore(store, sync, {olderCopy, otherCopy}, DateTime(), false);

        const AdminCompany kept = *companies.get(edited.id);
        QCOMPARE(kept.name, QStringLiteral("Edited here"));
        QVERIFY(kept.isToSynchronize);
        // The company without the mark shows that this import does overwrite. Without it, an
        // import that wrote nothing at all would pass the checks above.
        QCOMPARE(companies.get(plain.id)->name, QStringLiteral("Changed in the cloud"));
    }
};

QTEST_MAIN(TestSearchIndex)
#include "tst_search_index.moc"
