/*
 * Turns each data row into one ConvergenceRun and fails the row when that run returns problems.
 * The row fixes the seed, the steps and the number of administrators. The last story line is
 * printed either way; a failed run also reports the end of its story and where its data was kept.
 */
#include "ConvergenceRun.h"

#include <QTest>

// A few fixed seeds in every test run; scripts/soak-sync runs one seed for as many steps as asked
// (ORVANE_SOAK_SEED, ORVANE_SOAK_STEPS, ORVANE_SOAK_AGENTS).
class TestConvergence : public QObject {
    Q_OBJECT

private slots:
    void seeds_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("agents");
        const QByteArray soakSeed = qgetenv("ORVANE_SOAK_SEED");
        if (!soakSeed.isEmpty()) {
            const int steps = qEnvironmentVariableIntValue("ORVANE_SOAK_STEPS");
            const int agents = qEnvironmentVariableIntValue("ORVANE_SOAK_AGENTS");
            // An unset or non-numeric count reads as 0 and gets the default. ORVANE_SOAK_AGENTS=1
            // becomes 3 as well, so a soak row has at least two administrators.
            QTest::addRow("seed %s", soakSeed.constData())
                << quint32(soakSeed.toUInt()) << (steps > 0 ? steps : 1000) << (agents > 1 ? agents : 3);
            return;
        }
        QTest::newRow("seed 1") << quint32(1) << 60 << 2;
        QTest::newRow("seed 2") << quint32(2) << 60 << 3;
        QTest::newRow("seed 3") << quint32(3) << 60 << 2;
        // Seeds that lost a save made while an export waited for the cloud's copies.
        QTest::newRow("seed 6") << quint32(6) << 80 << 3;
        QTest::newRow("seed 8") << quint32(8) << 80 << 3;
    }
    void seeds() {
        QFETCH(quint32, seed);
        QFETCH(int, steps);
        QFETCH(int, agents);
        ConvergenceRun run({seed, steps, agents, qEnvironmentVariableIsSet("ORVANE_SOAK_VERBOSE")});
        const QStringList problems = run.run();
        qInfo().noquote() << QStringLiteral("seed %1:").arg(seed)
                          << run.story().value(run.story().size() - 1);
        if (problems.isEmpty())
            return;
        // Must come before QFAIL, which returns from here and so destroys the run together with
        // its temporary directory.
        run.keep();
        // A story of 200 lines is cut from index 80; the maximum keeps one shorter than 120 whole.
        const QString story = run.story().mid(std::max<qsizetype>(0, run.story().size() - 120)).join(u'\n');
        QFAIL(
            qPrintable(QStringLiteral("seed %1, %2 steps, %3 administrators:\n%4\n\nlast operations:\n%5\n\n"
                                      "data directories and logs kept in %6")
                           .arg(seed)
                           .arg(steps)
                           .arg(agents)
                           .arg(problems.join(u'\n'), story, run.directory())));
    }
};

QTEST_GUILESS_MAIN(TestConvergence)
#include "tst_convergence.moc"
