/*
 * Checks the CSV export from the request down to the bytes: how single values are quoted and
 * guarded, which records and columns are chosen, how unknown names are refused and what happens to
 * the target file. A ListExportRequest goes through makeListExport, the resulting GenListExport
 * moves into a CsvExportRun, and the run writes to a buffer or to a path. What was written is then
 * compared as raw bytes or parsed again with readCsv. Tests that need records open a TempStore
 * first and fill its collections through LocalStoreService before they build the export.
 */
#include "CsvRead.h"
#include "TempStore.h"
#include "base/CsvWriter.h"
#include "base/Failure.h"
#include "base/TaskWait.h"
#include "generator/CsvExportRun.h"
#include "generator/ListExportRequest.h"
#include "screens/RegisterGenListForm.h"
#include "screens/UiGenCompany.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The UTF-8 byte order mark. Kept as a value of its own because a hex escape in a literal takes
// every hex digit that follows: "\xBF" written directly before "code" would swallow the c.
const QByteArray kBom = "\xEF\xBB\xBF";

// The companies list with the language filter the window's lists put above their cards: a first
// control whose value the list's query follows.
class CompaniesByLanguage : public UiGenCompany {
public:
    // Requests find the list by this name whatever the letter case: the tests ask for both
    // "companiesbylanguage" and "CompaniesByLanguage".
    CompaniesByLanguage() { name = QStringLiteral("CompaniesByLanguage"); }

    // The empty key stands for "All" and is also the starting value, so a request without a filter
    // narrows nothing. The keys are the values a request may give; the refusal of DE lists them as
    // ", FR, NL", the empty one first.
    QCoro::Task<GenControls> genListFirstControls() override {
        co_return GenControls{
            GenControl::dropdown(GenDropdownItems{{QString(), QStringLiteral("All")},
                                                  {QStringLiteral("FR"), QStringLiteral("French")},
                                                  {QStringLiteral("NL"), QStringLiteral("Dutch")}},
                                 QStringLiteral("language"), QString(), QStringLiteral("Language"))};
    }

protected:
    // Adds the language condition on top of what the company list already filters, so both must
    // hold for a record to be listed.
    void listFilter(Query<AdminCompany> &query, const GenControls &firstControls, qint64 parentId,
                    const QString &parentTableName) const override {
        // The base conditions come first and are kept; without this call the list would lose
        // whatever UiGenCompany itself demands of a record.
        UiGenCompany::listFilter(query, firstControls, parentId, parentTableName);
        // A missing control or an empty value adds no condition. Comparing with an empty language
        // instead would leave out the FR and NL companies when "All" is chosen.
        if (const GenControlPtr language = Field::getControl(firstControls, "language");
            language && !language->value.toString().isEmpty())
            query.equal("language", language->value.toString());
    }
};

// Builds an unsaved company whose code follows from its id: 12 gives "C12". The default language
// matters to the expected counts below, where a company made without one counts as French.
AdminCompany company(qint64 sqlId, const QString &name, const QString &language = QStringLiteral("FR")) {
    AdminCompany c;
    c.externalIntId = sqlId;
    c.name = name;
    c.code = QStringLiteral("C%1").arg(sqlId);
    c.language = language;
    c.resellerId = 7;
    return c;
}

// Leaves the columns unset, so the export picks its own; tests that need certain columns set them
// on the returned request.
ListExportRequest ask(const QString &table, const QString &search = {},
                      const QList<std::pair<QString, QString>> &filters = {}) {
    ListExportRequest request;
    request.table = table;
    request.search = search;
    request.filters = filters;
    return request;
}

// Runs a whole export in memory and returns its bytes. The request is taken by value so that it
// can be moved on while the caller's copy stays usable.
QByteArray exported(ListExportRequest request) {
    std::unique_ptr<GenListExport> rows = waitForTask(makeListExport(std::move(request)));
    // Declared before the run, which writes into it, so that it is also destroyed after the run.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    CsvExportRun run(std::move(rows), out);
    run.runToEnd();
    return out.data();
}

} // namespace

// QTest calls the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class TestCsvExport : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before each test and again before each data row, so the lists are
    // registered whichever test is run alone.
    void init() { RegisterGenListForm::registerAll(); }

    // Each value as a spreadsheet must read it back; a text that would start a formula is shown
    // instead, and a number of ours stays a number.
    void fields_data() {
        // "written" is the exact field on its own, while "readBack" is what a CSV reader gets from
        // it. The two differ where quoting is needed, and "readBack" differs from "text" only
        // where an apostrophe was put in front.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("plain") << "Acme" << false << QByteArray("Acme") << "Acme";
        // An empty text is written as nothing at all, not as a pair of quotes.
        QTest::newRow("empty") << "" << false << QByteArray() << "";
        QTest::newRow("comma") << "Acme, Inc." << false << QByteArray("\"Acme, Inc.\"") << "Acme, Inc.";
        QTest::newRow("quotes") << "the \"best\"" << false << QByteArray("\"the \"\"best\"\"\"")
                                << "the \"best\"";
        QTest::newRow("line feed") << "a\nb" << false << QByteArray("\"a\nb\"") << "a\nb";
        QTest::newRow("CRLF inside") << "a\r\nb" << false << QByteArray("\"a\r\nb\"") << "a\r\nb";
        QTest::newRow("accented") << QStringLiteral("Société Générale — Liège") << false
                                  << QStringLiteral("Société Générale — Liège").toUtf8()
                                  << QStringLiteral("Société Générale — Liège");
        // Both rules apply at once: the apostrophe goes in front of the equals sign, then the
        // inner quotes are doubled and the whole is quoted. Reading back removes the quoting but
        // keeps the apostrophe.
        QTest::newRow("leading =") << "=HYPERLINK(\"http://x\")" << false
                                   << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\"")
                                   << "'=HYPERLINK(\"http://x\")";
        QTest::newRow("leading +") << "+32 2 555" << false << QByteArray("'+32 2 555") << "'+32 2 555";
        QTest::newRow("leading - in a text") << "-2+3" << false << QByteArray("'-2+3") << "'-2+3";
        QTest::newRow("leading @") << "@SUM(A1)" << false << QByteArray("'@SUM(A1)") << "'@SUM(A1)";
        // A tab is guarded like a formula sign but does not call for quotes; the carriage return
        // in the next row needs both, with the apostrophe inside the quotes.
        QTest::newRow("leading tab") << "\t=1" << false << QByteArray("'\t=1") << "'\t=1";
        QTest::newRow("leading CR") << "\r=1" << false << QByteArray("\"'\r=1\"") << "'\r=1";
        // Only the first character decides on the apostrophe, so an equals sign further on changes
        // nothing.
        QTest::newRow("= later on") << "a=b" << false << QByteArray("a=b") << "a=b";
        // The number flag is what spares the minus sign: the text "-2+3" above gets an apostrophe,
        // this value does not.
        QTest::newRow("negative number") << "-12.5" << true << QByteArray("-12.5") << "-12.5";
    }
    void fields() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(QByteArray, written);
        QFETCH(QString, readBack);
        const CsvCell cell{text, number};
        // The field is checked alone first, so a wrong quoting shows up here rather than as a
        // misread row below.
        QCOMPARE(CsvWriter::field(cell), written);

        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            // The value stands between two plain neighbours, so a comma, quote or line break that
            // escaped its field would shift a column or add a row.
            CsvWriter writer(out);
            writer.writeHeader({QStringLiteral("before"), QStringLiteral("value"), QStringLiteral("after")});
            writer.writeRow(
                {CsvCell::plain(QStringLiteral("x")), cell, CsvCell::numeric(QStringLiteral("1"))});
            // Everything must have reached the buffer before its bytes are examined after this
            // block.
            writer.flush();
        }
        QVERIFY(out.data().startsWith(kBom));
        QVERIFY(out.data().endsWith("\r\n"));
        QString error;
        const QList<QStringList> rows = readCsv(out.data(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The header and one record, even for the values that contain line breaks themselves.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1], (QStringList{QStringLiteral("x"), readBack, QStringLiteral("1")}));
    }

    // Nothing matches: the header alone, and the file is still written whole.
    void emptyListIsTheHeaderOnly() {
        TempStore temp;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("AdminCompany.csv"));
        // The store is empty and the search matches nothing, yet the request must succeed. The
        // table name is in lower case on purpose of no other check here: it resolves all the same.
        ListExportRequest request = ask(QStringLiteral("admincompany"), QStringLiteral("nothing like it"));
        request.columns = {QStringLiteral("code"), QStringLiteral("name")};
        std::unique_ptr<GenListExport> rows = waitForTask(makeListExport(request));
        CsvExportRun run(std::move(rows), path);
        // The total is known before the first step.
        QCOMPARE(run.total(), qint64(0));
        run.runToEnd();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares the whole file: byte order mark, the two requested columns in the requested
        // order, one CRLF and nothing after it.
        QCOMPARE(file.readAll(), kBom + "code,name\r\n");
    }

    // The search and the first controls choose the records as they choose the cards, over more
    // records than one chunk, in the list's order, each once; deleted and nameless ones never.
    void filterAndSearchChooseTheRecords() {
        TempStore temp;
        GenListForm::registerForm(std::make_shared<CompaniesByLanguage>());
        QList<AdminCompany> companies;
        // Goes past one chunk by a part of another, so an error at the border would show as a
        // missing, doubled or misplaced record.
        const qint64 many = CsvExportRun::kChunk + 205;
        // Numbers are padded to five digits, as in "Shop 00042", so that the order by text is also
        // the order by number. Odd ids are French and even ids Dutch.
        for (qint64 i = 1; i <= many; ++i)
            companies << company(i, QStringLiteral("Shop %1").arg(i, 5, 10, QLatin1Char('0')),
                                 i % 2 ? QStringLiteral("FR") : QStringLiteral("NL"));
        // Three special records follow the shops: one that the search for "shop" must miss, one to
        // be deleted and one without a name.
        companies << company(many + 1, QStringLiteral("Bakery Dupont"))
                  << company(many + 2, QStringLiteral("shop gone")) << company(many + 3, QString());
        // The list counts from 0 while ids start at 1, so index many + 1 holds id many + 2, the
        // company "shop gone".
        companies[many + 1].deleted = true;
        LocalStoreService::get().collection<AdminCompany>().putMany(companies);

        struct Case {
            QString search;
            QList<std::pair<QString, QString>> filters;
            qint64 expected;
        };
        // Expected counts, traced with many = 5: no filter gives the 5 shops and the bakery, 6;
        // "shop" gives 5; "shop" in Dutch gives ids 2 and 4, 5 / 2 = 2; French gives ids 1, 3 and
        // 5 plus the bakery, 5 - 2 + 1 = 4.
        for (const Case &c :
             {Case{{}, {}, many + 1}, Case{QStringLiteral("shop"), {}, many},
              Case{QStringLiteral("shop"), {{QStringLiteral("language"), QStringLiteral("NL")}}, many / 2},
              Case{{}, {{QStringLiteral("language"), QStringLiteral("FR")}}, many - many / 2 + 1}}) {
            const ListExportRequest request = ask(QStringLiteral("companiesbylanguage"), c.search, c.filters);
            const QList<QStringList> rows = readCsv(exported(request));
            // One row is the header and is not counted.
            QCOMPARE(qint64(rows.size() - 1), c.expected);
            const QStringList names = csvColumn(rows, QStringLiteral("name"));
            QStringList sorted = names;
            // The list's order ignores case, so the comparison must as well.
            std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
            QCOMPARE(names, sorted);
            // A set drops repeats, so equal sizes prove that no name was exported twice.
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
            QVERIFY(!names.contains(QStringLiteral("shop gone")));
            for (const auto &[field, value] : c.filters) {
                // The filter and the exported column share the name "language", which lets the
                // filter's name pick the column to check.
                const QStringList values = csvColumn(rows, field);
                QCOMPARE(QSet<QString>(values.begin(), values.end()), QSet<QString>{value});
            }
        }
    }

    // Passwords, connection strings, tokens and services' credentials are in no column and in no
    // byte; the record's other fields are, typed as a spreadsheet reads them.
    void secretsNeverWritten() {
        TempStore temp;
        AdminDatabase database;
        database.externalIntId = 5;
        database.name = QStringLiteral("ledger");
        database.password = QStringLiteral("Db-Pass-4711");
        database.connectionString = QStringLiteral("Server=db;Password=Conn-Pass-0815");
        LocalStoreService::get().collection<AdminDatabase>().put(database);
        AdminCompany withCredentials = company(1, QStringLiteral("Acme"));
        withCredentials.emailJson = QStringLiteral("{\"token\":\"mail-token-1234\"}");
        withCredentials.cloudStorageJson = QStringLiteral("{\"token\":\"share-token-5678\"}");
        // -12.5 has an exact binary form, so the float can be expected back as exactly this text.
        withCredentials.billUnitPrice = -12.5F;
        withCredentials.billFree = true;
        withCredentials.billStart = DateTime::fromIsoString(QStringView(u"2026-03-01T09:30:00"));
        LocalStoreService::get().collection<AdminCompany>().put(withCredentials);
        AdminUser user;
        user.externalIntId = 3;
        user.login = QStringLiteral("jdoe");
        user.password = QStringLiteral("User-Pass-2024");
        LocalStoreService::get().collection<AdminUser>().put(user);

        // The three exports are joined so that one search covers them all. The mixed spellings
        // also show that the letter case of a table name does not matter.
        const QByteArray bytes = exported(ask(QStringLiteral("AdminDatabase"))) +
                                 exported(ask(QStringLiteral("AdminCompany"))) +
                                 exported(ask(QStringLiteral("ADMINUSER")));
        // Column names are searched for along with the values, since a header naming a secret
        // column would be wrong even above empty cells. The second argument names the text that
        // was found.
        for (const char *secret :
             {"Db-Pass-4711", "Conn-Pass-0815", "mail-token-1234", "share-token-5678", "User-Pass-2024",
              "password", "connectionString", "emailJson", "cloudStorageJson"})
            QVERIFY2(!bytes.contains(secret), secret);
        // Without these two checks an export that wrote nothing would pass the search above.
        QVERIFY(bytes.contains("ledger"));
        QVERIFY(bytes.contains("jdoe"));
        const QList<QStringList> rows = readCsv(exported(ask(QStringLiteral("AdminCompany"))));
        QCOMPARE(csvColumn(rows, QStringLiteral("name")), QStringList{QStringLiteral("Acme")});
        QCOMPARE(csvColumn(rows, QStringLiteral("billUnitPrice")), QStringList{QStringLiteral("-12.5")});
        QCOMPARE(csvColumn(rows, QStringLiteral("billFree")), QStringList{QStringLiteral("true")});
        // The date and time are parted by a space in the file, not by the T of the ISO text set
        // above.
        QCOMPARE(csvColumn(rows, QStringLiteral("billStart")),
                 QStringList{QStringLiteral("2026-03-01 09:30:00")});
        QCOMPARE(csvColumn(rows, QStringLiteral("externalIntId")), QStringList{QStringLiteral("1")});

        // Asked for by name, a secret is refused like any unknown column.
        ListExportRequest request = ask(QStringLiteral("AdminDatabase"));
        request.columns = {QStringLiteral("name"), QStringLiteral("password")};
        QVERIFY_THROWS_EXCEPTION(Failure, waitForTask(makeListExport(request)));
    }

    // What cannot be exported is said with the names that can.
    void unknownNamesAreRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        // Messages are compared by their beginning, so each row gives just enough text to fix the
        // wording and the first names offered.
        QTest::newRow("table") << "AdminNothing"
                               << ""
                               << ""
                               << "Unknown table \"AdminNothing\"; the tables are: "
                                  "AdminCompany, AdminDatabase";
        QTest::newRow("a list that is no table") << "AdminLog"
                                                 << ""
                                                 << ""
                                                 << "Unknown table \"AdminLog\"";
        QTest::newRow("filter") << "CompaniesByLanguage"
                                << "reseller=3"
                                << ""
                                << "Unknown filter \"reseller\"; the filters are: language";
        QTest::newRow("choice") << "CompaniesByLanguage"
                                << "language=DE"
                                << ""
                                << "Unknown value \"DE\" for the filter language; the values are: , FR, NL";
        QTest::newRow("filter of a list without") << "AdminReseller"
                                                  << "role=1"
                                                  << ""
                                                  << "Unknown filter \"role\"; the filters are: none";
        QTest::newRow("column") << "AdminCompany"
                                << ""
                                << "colour"
                                << "Unknown column \"colour\"; the columns are: "
                                   "externalIntId, code, name";
    }
    void unknownNamesAreRefused() {
        QFETCH(QString, table);
        QFETCH(QString, filter);
        QFETCH(QString, column);
        QFETCH(QString, message);
        TempStore temp;
        GenListForm::registerForm(std::make_shared<CompaniesByLanguage>());
        ListExportRequest request = ask(table);
        // Splits at the first equals sign: "language=DE" becomes the name "language" and the value
        // "DE". An empty filter or column leaves that part of the request unset.
        if (!filter.isEmpty())
            request.filters = {{filter.section(u'=', 0, 0), filter.section(u'=', 1)}};
        if (!column.isEmpty())
            request.columns = {column};
        // The refusal comes while the export is being made, before a CsvExportRun exists, so a
        // wrong name cannot touch a target file.
        try {
            waitForTask(makeListExport(request));
            QFAIL("accepted");
        } catch (const Failure &refused) {
            QVERIFY2(refused.message().startsWith(message), qPrintable(refused.message()));
        }
    }

    // Cancelled or abandoned half-way, the file is left as it was; finished, it is replaced whole.
    void cancelLeavesNoHalfFile() {
        TempStore temp;
        QList<AdminCompany> companies;
        // Two full chunks and one more record, so a single step is sure to leave work undone.
        for (qint64 i = 1; i <= 2 * CsvExportRun::kChunk + 1; ++i)
            companies << company(i, QStringLiteral("Company %1").arg(i));
        LocalStoreService::get().collection<AdminCompany>().putMany(companies);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("companies.csv"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier export\r\n");
        earlier.close();
        // Opens the file anew at each call to see what is on disk at that moment; a file that
        // cannot be opened reads as empty and fails the comparison.
        const auto fileText = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        {
            CsvExportRun run(waitForTask(makeListExport(ask(QStringLiteral("AdminCompany")))), path);
            QCOMPARE(run.total(), 2 * CsvExportRun::kChunk + 1);
            QVERIFY(run.step());
            QCOMPARE(run.written(), CsvExportRun::kChunk);
            // Cancelling after one written chunk ends the run: the next step reports that there is
            // nothing more to do.
            run.cancel();
            QVERIFY(!run.step());
        }
        {
            // Here the run is neither cancelled nor finished; its destructor at the end of the
            // block has to discard the partial output.
            CsvExportRun run(waitForTask(makeListExport(ask(QStringLiteral("AdminCompany")))), path);
            QVERIFY(run.step());
        }
        QCOMPARE(fileText(), QByteArray("earlier export\r\n"));
        // The earlier file must also be the only one, so no temporary file may stay beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("companies.csv")});
        {
            CsvExportRun run(waitForTask(makeListExport(ask(QStringLiteral("AdminCompany")))), path);
            run.runToEnd();
            QCOMPARE(run.written(), 2 * CsvExportRun::kChunk + 1);
        }
        // One row more than the records, for the header.
        QCOMPARE(qint64(readCsv(fileText()).size()), 2 * CsvExportRun::kChunk + 2);
    }

    // A file that cannot be written says why, as the user's text.
    void unwritableFileIsAFailure() {
        TempStore temp;
        // No step is taken, so the failure must come while the run is being built, not at the
        // first write.
        QVERIFY_THROWS_EXCEPTION(
            Failure, CsvExportRun(waitForTask(makeListExport(ask(QStringLiteral("AdminCompany")))),
                                  QStringLiteral("/nonexistent/dir/out.csv")));
    }
};

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csv_export.moc"
