/*
 * Checks the log screen against records put into the local store: how it names levels and sources,
 * filters, orders and pages the list, titles it, and shows one entry as a read-only form. Tests
 * that store entries create a TempStore first, write through entry(), ask the shared UiGenLog
 * member and unwrap its answer with waitForTask. level() supplies the filter controls the list
 * calls expect, and subtitles() reduces the returned cards to message texts, so that expected
 * lists read as plain strings in display order.
 */
#include "TempStore.h"
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "model/AdminDatabase.h"
#include "model/AdminDatabaseToken.h"
#include "screens/UiGenLog.h"

#include <QTest>

namespace {
// Puts the record in the store and returns it, so that a caller can compare its id or change it
// and put it again.
AdminLog entry(int level, const QString &message, const QString &source = QStringLiteral("C"),
               qint64 databaseTokenId = 0) {
    AdminLog log;
    log.source = source;
    log.level = level;
    log.message = message;
    log.databaseTokenId = databaseTokenId;
    // Entries share one fixed time, which lets the form test expect exact text. It also means that
    // the date cannot decide the order between entries that are stored unchanged.
    log.created = DateTime::fromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    log.modified = log.created;
    log.count = 1;
    log.isToSynchronize = true;
    LocalStoreService::get().collection<AdminLog>().put(log);
    return log;
}

// Reads the second control of each card's first column, which holds the message; the first control
// holds date, source and level. A card without a column of at least two controls breaks the
// precondition of first() and at(1).
QStringList subtitles(const QList<GenCard> &cards) {
    QStringList texts;
    for (const GenCard &card : cards)
        texts << card.columns.first().controls.at(1)->label;
    return texts;
}
} // namespace

// The stored log: read only, filtered by level and text, and per database token.
class TestLogScreen : public QObject {
    Q_OBJECT

    UiGenLog screen;

    // Takes the controls from the screen itself and overwrites only the level, so the list gets
    // its filter in the screen's own form. The text is not checked here, which lets a row pass
    // "x".
    GenControls level(const QString &value) {
        GenControls controls = waitForTask(screen.genListFirstControls());
        Field::getControl(controls, QStringLiteral("logLevel"))->value = value;
        return controls;
    }

private slots:
    // The same number reads differently by source: 5 is "error" from C but "exception" from S, and
    // 3 is "unknown" from C but "warning" from S. Numbers without a name on their own scale must
    // give "unknown".
    void levelNames_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        // What this client writes (LogService's levels).
        QTest::newRow("client verbose") << "C" << 1 << "verbose";
        QTest::newRow("client info") << "C" << 2 << "info";
        QTest::newRow("client warning") << "C" << 4 << "warning";
        QTest::newRow("client error") << "C" << 5 << "error";
        QTest::newRow("client exception") << "C" << 6 << "exception";
        QTest::newRow("client 3") << "C" << 3 << "unknown";
        // What the cloud writes.
        QTest::newRow("server warning") << "S" << 3 << "warning";
        QTest::newRow("server exception") << "S" << 5 << "exception";
        QTest::newRow("server 6") << "S" << 6 << "unknown";
        QTest::newRow("server 0") << "S" << 0 << "unknown";
    }
    void levelNames() {
        QFETCH(QString, source);
        QFETCH(int, level);
        AdminLog log;
        log.source = source;
        log.level = level;
        QTEST(UiGenLog::levelText(log), "name");
        QCOMPARE(UiGenLog::sourceText(log),
                 source == "S" ? QStringLiteral("server") : QStringLiteral("client (api)"));
    }

    // The chosen level is a lower bound: 4 keeps the entries of levels 4, 5 and 6. Expected lists
    // run from the last stored entry to the first.
    void theListFiltersByLevelAndText_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("opening: errors and worse") << "5"
                                                   << "" << QStringList{"EXC:crash", "ERR:export failed"};
        QTest::newRow("all") << "1"
                             << ""
                             << QStringList{"EXC:crash", "ERR:export failed", "WRN:slow answer",
                                            "INF:import done", "VER:detail"};
        QTest::newRow("warnings") << "4"
                                  << "" << QStringList{"EXC:crash", "ERR:export failed", "WRN:slow answer"};
        // The search ignores case: "EXPORT" finds "export failed".
        QTest::newRow("all with text") << "1"
                                       << "EXPORT" << QStringList{"ERR:export failed"};
        // Both filters must match: "slow" occurs only in the level 4 entry, which level 5 already
        // leaves out.
        QTest::newRow("text of a level not shown") << "5"
                                                   << "slow" << QStringList{};
        // A level that is no number shows the same entries as level 5, neither none nor all.
        QTest::newRow("unreadable level") << "x"
                                          << "" << QStringList{"EXC:crash", "ERR:export failed"};
    }
    void theListFiltersByLevelAndText() {
        QFETCH(QString, level);
        QFETCH(QString, search);
        TempStore temp;
        entry(1, QStringLiteral("VER:detail"));
        entry(2, QStringLiteral("INF:import done"));
        entry(4, QStringLiteral("WRN:slow answer"));
        entry(5, QStringLiteral("ERR:export failed"));
        entry(6, QStringLiteral("EXC:crash"));
        // The fetched variable level hides the method of the same name, hence this->.
        QTEST(subtitles(waitForTask(
                  screen.genListGetCards(this->level(level), search, std::nullopt, 0, QString()))),
              "shown");
    }

    void theOpeningLevelIsError() {
        GenControls controls = waitForTask(screen.genListFirstControls());
        QCOMPARE(controls.size(), 1);
        QCOMPARE(controls.first()->label, QStringLiteral("Log level"));
        QCOMPARE(controls.first()->value.toString(), QStringLiteral("5"));
        // Choosing another level reloads the list.
        QCOMPARE(waitForTask(controls.first()->validate(controls, nullptr)),
                 GenAnswer::read("{CMD:REFRESH}"));
    }

    void pagesFollowEachOtherNewestFirst() {
        TempStore temp;
        // 25 entries give one full page of 20, ERR:25 down to ERR:6, and a rest of five.
        for (int i = 1; i <= 25; ++i)
            entry(5, QStringLiteral("ERR:%1").arg(i));
        const QList<GenCard> firstPage =
            waitForTask(screen.genListGetCards(level("1"), QString(), std::nullopt, 0, QString()));
        const QStringList first = subtitles(firstPage);
        // Entries written meanwhile come before the first page: the second goes on where it ended.
        for (int i = 26; i <= 28; ++i)
            entry(5, QStringLiteral("ERR:%1").arg(i));
        // The last card's cursor marks where to go on. Skipping 20 entries instead would start at
        // ERR:8, because the three new ones push the list down, and would show ERR:8 to ERR:6
        // twice.
        const QStringList second = subtitles(waitForTask(
            screen.genListGetCards(level("1"), QString(), firstPage.last().cursor, 0, QString())));
        QCOMPARE(first.size(), 20);
        QCOMPARE(first.first(), QStringLiteral("ERR:25"));
        QCOMPARE(first.last(), QStringLiteral("ERR:6"));
        QCOMPARE(second, (QStringList{"ERR:5", "ERR:4", "ERR:3", "ERR:2", "ERR:1"}));
    }

    void aTokensListShowsItsEntriesNewestFirst() {
        TempStore temp;
        AdminDatabase database;
        database.externalIntId = 40;
        database.name = QStringLiteral("Bakery");
        LocalStoreService::get().collection<AdminDatabase>().put(database);
        // The title is found in two steps: token 7 names database 40, and the database with
        // externalIntId 40 is "Bakery".
        AdminDatabaseToken token;
        token.externalIntId = 7;
        token.databaseId = 40;
        LocalStoreService::get().collection<AdminDatabaseToken>().put(token);
        AdminLog older = entry(5, QStringLiteral("ERR:older"), QStringLiteral("S"), 7);
        // Belongs to token 8 and must not appear in the list of token 7.
        entry(5, QStringLiteral("ERR:other token"), QStringLiteral("S"), 8);
        AdminLog newer = entry(5, QStringLiteral("ERR:newer"), QStringLiteral("S"), 7);
        // Stored later, but modified earlier.
        older.modified = newer.modified.addSecs(60);
        // Putting the returned record again replaces the stored one: the list below shows
        // "ERR:older" once.
        LocalStoreService::get().collection<AdminLog>().put(older);
        QCOMPARE(
            subtitles(waitForTask(screen.genListGetCards(level("1"), QString(), std::nullopt, 7, QString()))),
            (QStringList{"ERR:older", "ERR:newer"}));
        QCOMPARE(waitForTask(screen.genListGetTitle(7, QString())), QStringLiteral("Logs of Bakery"));
        // Token id 0 and a token that is not stored both fall back to the plain title.
        QCOMPARE(waitForTask(screen.genListGetTitle(0, QString())), QStringLiteral("Logs"));
        QCOMPARE(waitForTask(screen.genListGetTitle(99, QString())), QStringLiteral("Logs"));
    }

    // Cards and forms of an entry the client wrote, which the cloud never numbered.
    void anEntryShowsItsCardAndForm() {
        TempStore temp;
        const AdminLog log = entry(4, QStringLiteral("WRN:-> API is not reachable"));
        const QList<GenCard> cards =
            waitForTask(screen.genListGetCards(level("1"), QString(), std::nullopt, 0, QString()));
        QCOMPARE(cards.size(), 1);
        // The card carries the entry's local id, which is what opens the form below.
        QCOMPARE(cards.first().id, log.id);
        QCOMPARE(cards.first().columns.first().controls.first()->label,
                 QStringLiteral("04.03.2026 05:06:07 client (api) warning"));
        // Still to export: the card carries the synchronization icon.
        QCOMPARE(cards.first().columns.size(), 2);

        const GenControls form = waitForTask(screen.genFormGetControls(cards.first().id, 0, QString()));
        QCOMPARE(Field::getControlValue(form, TextKey{"date"}).toString(),
                 QStringLiteral("04.03.2026 05:06:07"));
        QCOMPARE(Field::getControlValue(form, TextKey{"source"}).toString(), QStringLiteral("client (api)"));
        QCOMPARE(Field::getControlValue(form, TextKey{"level"}).toString(), QStringLiteral("warning"));
        QCOMPARE(Field::getControlValue(form, TextKey{"message"}).toString(),
                 QStringLiteral("WRN:-> API is not reachable"));
        for (const GenControlPtr &control : form)
            QVERIFY(control->isReadOnly);
        QCOMPARE(Field::getControl(form, QStringLiteral("message"))->maxLines, 20);
        // A card fetched alone must have the same heading as the one built for the list.
        QCOMPARE(waitForTask(screen.genListGetCard(log.id, 0)).columns.first().controls.first()->label,
                 cards.first().columns.first().controls.first()->label);
    }

    // Id 0 asks for a new entry. Both refusals come back as a form with a single control whose
    // label is the error text.
    void entriesCannotBeAddedOrFound_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << qint64(0) << "ERROR You cannot add logs";
        QTest::newRow("unknown") << qint64(12345)
                                 << "ERROR UiGenLog.genFormGetControls: the log id 12345 does not exist";
    }
    void entriesCannotBeAddedOrFound() {
        QFETCH(qint64, id);
        TempStore temp;
        const GenControls form = waitForTask(screen.genFormGetControls(id, 0, QString()));
        QCOMPARE(form.size(), 1);
        QTEST(form.first()->label, "message");
        QVERIFY(!screen.genGetProperty().canSave);
        QVERIFY(!screen.genGetProperty().canDelete);
        // An id that is not stored gives a card with id 0 instead of a failure.
        QCOMPARE(waitForTask(screen.genListGetCard(12345, 0)).id, 0);
    }
};

QTEST_MAIN(TestLogScreen)
#include "tst_log_screen.moc"
