/*
 * Runs the csv command of the sync program and checks its exit code, its messages and the CSV that
 * comes out. One cloud server is started and imported once into a temporary directory, and each
 * test then runs the command on that directory. What should be in the output is worked out from
 * the server's own records, so the tests hold no fixed list of names or codes. The server stays up
 * through the tests because they still ask it for records after the import.
 */
#include "CloudServerProcess.h"
#include "CsvRead.h"
#include "SyncProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// orvane-sync csv as an operator's script runs it: the real binary, after an import from
// orvane-cloud into a temporary data directory; the file read back as a spreadsheet reads it.

class TestCsvCli : public QObject {
    Q_OBJECT

    std::unique_ptr<CloudServerProcess> m_server;
    // Holds both the imported data and the files the tests have written, so all of it goes away
    // with the test object.
    QTemporaryDir m_dir;

    // The data directory option comes before the subcommand and the caller's arguments after it.
    // No server address or login is passed, unlike in the import.
    SyncOutcome csv(const QStringList &arguments) {
        return runSync(QStringList{QStringLiteral("--data-dir"), m_dir.path(), QStringLiteral("csv")} +
                       arguments);
    }

private slots:
    // When a check fails here, Qt Test skips the test functions, so none of them runs on a
    // directory without data.
    void initTestCase() {
        // The values match the fields of Options by position, so a change in their order there
        // changes what is asked for here.
        m_server = std::make_unique<CloudServerProcess>(
            CloudServerProcess::Options{12, QStringLiteral("admin"), false, {}, {}, {}, {}});
        QVERIFY2(m_server->start(), qPrintable(m_server->lastError()));
        // The password goes in on standard input, ended by a newline, and so stays out of the
        // process's argument list.
        const SyncOutcome import =
            runSync({QStringLiteral("--api-url"), m_server->baseUrl(), QStringLiteral("--data-dir"),
                     m_dir.path(), QStringLiteral("--user"), m_server->adminLogin(),
                     QStringLiteral("--password-stdin"), QStringLiteral("import")},
                    m_server->adminPassword().toUtf8() + '\n');
        QVERIFY2(import.code == 0, qPrintable(import.err));
    }
    void cleanupTestCase() { m_server.reset(); }

    // The companies the search finds, as the cloud holds them, land in the file, and only they.
    void searchedCompaniesToAFile() {
        const QJsonArray companies = m_server->records(QStringLiteral("admincompany"));
        QVERIFY(companies.size() >= 12);
        // A word of one company's name that others' names lack.
        const QString term =
            companies.first().toObject().value(QStringLiteral("name")).toString().section(u' ', 0, 0);
        // Every string contains the empty string, so an empty term would find every company. A
        // name that starts with a space would give one.
        QVERIFY(!term.isEmpty());
        // Does the search again by hand: the term may stand in the name, code or contact, in any
        // case. With the term "Acme", a company whose contact holds "ACME" is expected too, while
        // deleted and nameless ones are not.
        QSet<QString> expected;
        for (const QJsonValue &value : companies) {
            const QJsonObject c = value.toObject();
            const QString name = c.value(QStringLiteral("name")).toString();
            const bool found =
                name.contains(term, Qt::CaseInsensitive) ||
                c.value(QStringLiteral("code")).toString().contains(term, Qt::CaseInsensitive) ||
                c.value(QStringLiteral("contact")).toString().contains(term, Qt::CaseInsensitive);
            if (found && !name.isEmpty() && !c.value(QStringLiteral("deleted")).toBool())
                expected.insert(c.value(QStringLiteral("code")).toString());
        }
        // With nothing expected, a file of only a header would pass; with everything expected, a
        // command that ignored the search would.
        QVERIFY(!expected.isEmpty());
        QVERIFY(expected.size() < companies.size());

        const QString file = m_dir.filePath(QStringLiteral("found.csv"));
        // The table name is in capitals here and in mixed case in the messages below, so this run
        // also shows that case doesn't matter.
        const SyncOutcome run = csv({QStringLiteral("ADMINCOMPANY"), QStringLiteral("--search"), term,
                                     QStringLiteral("--columns"), QStringLiteral("code,name,billDiscount"),
                                     QStringLiteral("--out"), file});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QByteArray said = QByteArray::number(expected.size()) +
                                (expected.size() == 1 ? " record written to " : " records written to ");
        QVERIFY2(run.outBytes.contains(said), run.outBytes.constData());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QString error;
        const QList<QStringList> rows = readCsv(written.readAll(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // value(0) gives an empty list when there are no rows, so an empty file fails the
        // comparison instead of stopping on a bad index.
        QCOMPARE(rows.value(0), (QStringList{QStringLiteral("code"), QStringLiteral("name"),
                                             QStringLiteral("billDiscount")}));
        const QStringList codes = csvColumn(rows, QStringLiteral("code"));
        // Sets ignore order but also hide repeats, which is why the sizes are compared next: for A
        // and B, a file with A, B, B passes here and fails there with 3 against 2.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()), expected);
        QCOMPARE(codes.size(), expected.size());
    }

    // To standard output, the databases and servers keep their passwords and connection strings out.
    void secretsStayOut() {
        for (const QString &table :
             {QStringLiteral("admindatabase"), QStringLiteral("adminserver"), QStringLiteral("adminuser")}) {
            const SyncOutcome run = csv({table});
            QVERIFY2(run.code == 0, qPrintable(run.err));
            const QList<QStringList> rows = readCsv(run.outBytes);
            // Counts what the command should list: records not deleted and, among users, only
            // those with a login.
            qsizetype listed = 0;
            for (const QJsonValue &value : m_server->records(table))
                if (!value.toObject().value(QStringLiteral("deleted")).toBool() &&
                    (table != QLatin1String("adminuser") ||
                     !value.toObject().value(QStringLiteral("login")).toString().isEmpty()))
                    ++listed;
            QVERIFY(listed > 0);
            // One row is the header, so 5 listed records make 6 rows.
            QCOMPARE(rows.size() - 1, listed);
            QVERIFY(!rows.value(0).contains(QStringLiteral("password")));
            QVERIFY(!rows.value(0).contains(QStringLiteral("connectionString")));
            // Deleted records are looked at as well, and the raw output is searched, so a secret
            // is found whichever column it is in.
            for (const QJsonValue &value : m_server->records(table)) {
                const QJsonObject record = value.toObject();
                for (const char *secret : {"password", "connectionString"}) {
                    const QString text = record.value(QLatin1String(secret)).toString();
                    // Short values could turn up in other text by chance, and a missing field
                    // reads as empty text, which any output contains.
                    if (text.size() >= 6)
                        QVERIFY2(!run.outBytes.contains(text.toUtf8()), secret);
                }
            }
        }
    }

    // Wrong names end with exit code 2 and the names that would do.
    void unknownNames_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Each message is only the part that must appear in the error output, so a list of names
        // may go on after it.
        QTest::newRow("table")
            << QStringList{QStringLiteral("AdminPizza")}
            << "Unknown table \"AdminPizza\"; the tables are: AdminCompany, AdminDatabase, "
               "AdminDevice, AdminReseller, AdminServer, AdminUser";
        QTest::newRow("filter") << QStringList{QStringLiteral("AdminCompany"), QStringLiteral("--filter"),
                                               QStringLiteral("colour=red")}
                                << "Unknown filter \"colour\"; the filters are:";
        QTest::newRow("column") << QStringList{QStringLiteral("AdminUser"), QStringLiteral("--columns"),
                                               QStringLiteral("login,password")}
                                << "Unknown column \"password\"; the columns are: externalIntId,";
        // The test still adds --out, so the command gets an option but no table.
        QTest::newRow("no table") << QStringList{} << "csv needs a TABLE";
        QTest::newRow("filter without value")
            << QStringList{QStringLiteral("AdminUser"), QStringLiteral("--filter"), QStringLiteral("role")}
            << "--filter needs NAME=VALUE";
    }
    void unknownNames() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString file = m_dir.filePath(QStringLiteral("never.csv"));
        const SyncOutcome run = csv(arguments + QStringList{QStringLiteral("--out"), file});
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A refused run must not leave even an empty file. The rows share this path, so a file
        // left by one would fail those after it too.
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestCsvCli)
#include "tst_csv_cli.moc"
