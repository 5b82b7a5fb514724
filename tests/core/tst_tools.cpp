/*
 * Checks helpers that need no store and no screen: number texts, joined texts, elapsed times, text
 * lookup, a thread that runs queued jobs, and the list of modules. The conversions are compared
 * with fixed expected texts, two of them from tables of rows. The thread test instead follows its
 * jobs through the futures they return. elapsedTime() fixes the shared Clock and resets it once
 * its comparison has passed.
 */
#include "base/Clock.h"
#include "base/ConvertDateTime.h"
#include "base/NumericTools.h"
#include "base/SerialThread.h"
#include "base/StringTools.h"
#include "base/TS.h"
#include "model/Module.h"

#include <QTest>
#include <numeric>
#include <stdexcept>
#include <thread>

class TestTools : public QObject {
    Q_OBJECT
private slots:
    // The last separator becomes the decimal point and the earlier ones are dropped, whether they
    // are dots or commas. So "1.234.567" gives 1234.567 and not a number in the millions, and
    // "12,5" gives 12.5.
    void formatToDouble_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma thousands") << QStringLiteral("1,234.5") << QStringLiteral("1234.5");
        QTest::newRow("dot thousands") << QStringLiteral("1.234,5") << QStringLiteral("1234.5");
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << QStringLiteral("12.5");
        QTest::newRow("several dots") << QStringLiteral("1.234.567") << QStringLiteral("1234.567");
        QTest::newRow("several commas") << QStringLiteral("1,234,567") << QStringLiteral("1234.567");
        QTest::newRow("plain") << QStringLiteral("-42") << QStringLiteral("-42");
        QTest::newRow("empty") << QString() << QString();
    }
    void formatToDouble() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(NumericTools::formatToDouble(text), expected);
    }

    // Absent and empty parts are both left out together with their separator: x, an empty text and
    // y joined by ", " give "x, y". An empty list gives an empty text.
    void concatenate() {
        QCOMPARE(StringTools::concatenate({std::nullopt, QStringLiteral("a@b.c")}), QStringLiteral("a@b.c"));
        QCOMPARE(StringTools::concatenate({QStringLiteral("x"), QString(), QStringLiteral("y")},
                                          QStringLiteral(", ")),
                 QStringLiteral("x, y"));
        QCOMPARE(StringTools::concatenate({}), QString());
    }

    // Units are rounded down, so 90 seconds count as 1 minute, and 0 takes the singular. From one
    // hour on, the minutes are named too, even when there are none.
    void elapsedTime_data() {
        QTest::addColumn<qint64>("agoMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half a second") << qint64(500) << QStringLiteral("0 second ago");
        QTest::newRow("seconds") << qint64(42'000) << QStringLiteral("42 seconds ago");
        QTest::newRow("90 seconds") << qint64(90'000) << QStringLiteral("1 minute ago");
        QTest::newRow("minutes") << qint64(59 * 60'000) << QStringLiteral("59 minutes ago");
        QTest::newRow("2 hours exactly")
            << qint64(2 * 3600'000) << QStringLiteral("2 hours and 0 minute ago");
        QTest::newRow("1 hour 5 minutes")
            << qint64(65 * 60'000) << QStringLiteral("1 hour and 5 minutes ago");
        // 25 hours before 15:30 on 10 March is 14:30 on 9 March, written day first and on a
        // twelve-hour clock.
        QTest::newRow("25 hours: a date") << qint64(25 * 3600'000) << QStringLiteral("09/03/2026 02:30");
    }
    void elapsedTime() {
        QFETCH(qint64, agoMs);
        QFETCH(QString, expected);
        const DateTime now = DateTime::fromIsoString(u"2026-03-10T15:30:00");
        Clock::setFixed(now);
        // addUsecs() takes microseconds, hence the factor 1000; the minus sign goes back in time.
        // For 42,000 ms the moment lies 42,000,000 microseconds before now.
        QCOMPARE(ConvertDateTime::elapsedTime(now.addUsecs(-agoMs * 1000)), expected);
        Clock::reset();
    }

    // What follows ¨ is a comment and is dropped with the sign, while ^ ends the text but stays in
    // it. A text that starts with ¨ comes back whole, as nothing would be left of it otherwise.
    void textLookup() {
        QCOMPARE(TS::l(QStringLiteral("Save")), QStringLiteral("Save"));
        QCOMPARE(TS::l(QStringLiteral("Save¨the button")), QStringLiteral("Save"));
        QCOMPARE(TS::l(QStringLiteral("key^rest")), QStringLiteral("key^"));
        QCOMPARE(TS::l(QStringLiteral("¨only a comment")), QStringLiteral("¨only a comment"));
    }

    // Jobs run one after the other in the order given, all on one thread that is not the caller's;
    // a job's exception reaches its own future only.
    void serialThreadRunsJobsInOrder() {
        SerialThread thread;
        // The jobs fill this vector without a lock. That holds because they run one at a time on
        // one thread, and the test reads it only after the last job's future has delivered.
        std::vector<int> order;
        std::vector<std::future<std::thread::id>> ran;
        for (int i = 0; i < 50; ++i)
            ran.push_back(thread.run([&order, i] {
                order.push_back(i);
                return std::this_thread::get_id();
            }));
        std::future<int> failing = thread.run([]() -> int { throw std::runtime_error("bad chunk"); });
        // Queued behind the failing job, this one shows that the thread carries on after an
        // exception.
        std::future<int> after = thread.run([] { return 7; });
        // A std::future gives its value once only, so the first id is kept here and the loop below
        // starts at 1.
        const std::thread::id first = ran.front().get();
        QVERIFY(first != std::this_thread::get_id());
        for (std::size_t i = 1; i < ran.size(); ++i)
            QVERIFY(ran[i].get() == first);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.get());
        QCOMPARE(after.get(), 7);
        std::vector<int> expected(50);
        std::iota(expected.begin(), expected.end(), 0);
        QVERIFY(order == expected);
    }

    void moduleCatalogue() {
        // The order of the entries matters: they are read by position below, and the codes on
        // offer are compared as a sequence, which is not alphabetical. Of the 19 modules, 9 are
        // offered.
        const Module::Map map = Module::getMap();
        QCOMPARE(map.size(), 19);
        QStringList offered;
        for (const auto &[code, module] : map)
            if (module.offered)
                offered.append(code);
        QCOMPARE(offered, QStringList({"#", "L", "I", "K", "O", "Y", "J", "Z", "S"}));
        QCOMPARE(map[7].second.description.back(), QLatin1Char('e')); // "R" has no final full stop
        QCOMPARE(map[8].first, QStringLiteral("R9"));
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
