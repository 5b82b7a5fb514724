#include "TempStore.h"
#include "base/TaskWait.h"
#include "screens/UiGenCompany.h"

#include <QTest>

namespace {
// Companies in list order around the end of the first page: the six "c" differ only in case, so
// the page ends among equal names and only the row id tells them apart; accented names sort last.
const QStringList kNames{"b00", "B01", "b02", "B03", "b04", "B05", "b06", "B07",   "b08",   "B09",
                         "b10", "B11", "b12", "B13", "b14", "B15", "b16", "B17",   "c",     "C",
                         "c",   "C",   "c",   "C",   "d00", "D01", "d02", "Émile", "émile", "zeta"};

using Changes = QList<std::pair<QString, bool>>; // (name, true: written; false: removed)

qint64 nextSqlId = 1;

void put(const QString &name) {
    AdminCompany company;
    company.externalIntId = nextSqlId++;
    company.name = name;
    LocalStoreService::get().collection<AdminCompany>().put(company);
}

// Removes the first company of that name in list order, as another administrator's deletion does.
void remove(const QString &name) {
    QList<AdminCompany> named = LocalStoreService::get()
                                    .collection<AdminCompany>()
                                    .query()
                                    .equal("name", name)
                                    .equal("deleted", false)
                                    .orderBy("id")
                                    .find();
    QVERIFY2(!named.isEmpty(), qPrintable(name));
    named.first().deleted = true;
    LocalStoreService::get().collection<AdminCompany>().put(named.first());
}

// The SQL ids of the companies listed, in the list's order, read in one go.
QList<qint64> wholeList() {
    QList<qint64> ids;
    for (const AdminCompany &c : LocalStoreService::get()
                                     .collection<AdminCompany>()
                                     .query()
                                     .equal("deleted", false)
                                     .orderBy("name", QueryCore::Ascending, true)
                                     .orderBy("id")
                                     .find())
        ids << c.externalIntId;
    return ids;
}
} // namespace

// Pages of a list asked for one after the other while the store changes between them.
class TestListPaging : public QObject {
    Q_OBJECT

private slots:
    void pagesFollowTheLastCardWhateverChangesMeanwhile_data() {
        QTest::addColumn<Changes>("changes");
        QTest::newRow("nothing") << Changes{};
        QTest::newRow("written before the end of the page")
            << Changes{{"a new", true}, {"A NEW", true}, {"B00", true}};
        QTest::newRow("removed before the end of the page")
            << Changes{{"b00", false}, {"B03", false}, {"c", false}};
        QTest::newRow("written after it") << Changes{{"c", true}, {"ébène", true}, {"Zeta", true}};
        QTest::newRow("removed after it") << Changes{{"d00", false}, {"émile", false}};
        QTest::newRow("the last card shown removed") << Changes{{"C", false}, {"C", false}};
        QTest::newRow("both ways at once")
            << Changes{{"a", true}, {"b02", false}, {"B05", false}, {"c", true}, {"d02", false}};
    }
    void pagesFollowTheLastCardWhateverChangesMeanwhile() {
        QFETCH(Changes, changes);
        TempStore temp;
        nextSqlId = 1;
        for (const QString &name : kNames)
            put(name);
        const QList<qint64> before = wholeList();
        UiGenCompany screen;

        QList<GenCard> listed =
            waitForTask(screen.genListGetCards({}, QString(), std::nullopt, 0, QString()));
        QCOMPARE(listed.size(), 20);
        const qint64 lastShown = listed.last().id;
        for (const auto &[name, written] : changes) {
            if (written)
                put(name);
            else
                remove(name);
        }
        for (int pages = 0; pages < 10; ++pages) {
            const QList<GenCard> page =
                waitForTask(screen.genListGetCards({}, QString(), listed.last().cursor, 0, QString()));
            if (page.isEmpty())
                break;
            listed += page;
        }

        QList<qint64> ids;
        for (const GenCard &card : std::as_const(listed))
            ids << card.id;
        const QList<qint64> after = wholeList();
        // Every company there throughout is listed once; none twice.
        for (const qint64 id : before)
            if (after.contains(id))
                QCOMPARE(ids.count(id), 1);
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), ids.size());
        // In the list's order: what is still there stands in the order of the whole list read now.
        QList<qint64> stillThere;
        for (const qint64 id : std::as_const(ids))
            if (after.contains(id))
                stillThere << id;
        QList<qint64> inOrder;
        for (const qint64 id : after)
            if (stillThere.contains(id))
                inOrder << id;
        QCOMPARE(stillThere, inOrder);
        // What was written after the last card shown is listed too.
        if (const qsizetype end = after.indexOf(lastShown); end >= 0)
            for (const qint64 id : after.mid(end + 1))
                QVERIFY2(ids.contains(id), qPrintable(QString::number(id)));
    }
};

QTEST_GUILESS_MAIN(TestListPaging)
#include "tst_list_paging.moc"
