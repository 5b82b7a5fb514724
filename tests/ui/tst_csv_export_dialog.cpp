/*
 * Runs the CSV export of a company list in a real main window and reads the written file back with
 * readCsv(). Before each test init() sets up a fresh store with four companies and opens the
 * window; openCompanies() then leads to the list page and openDialog() from there to the dialog.
 * The helpers answer null or false when a step fails or takes too long, so each result has to be
 * checked before the test goes on. One test exports a search result with one column left out, the
 * other the whole list with two columns chosen.
 */
#include "CsvRead.h"
#include "TempStore.h"
#include "UiTestSupport.h"
#include "controls/Button.h"
#include "controls/SearchInput.h"
#include "form/GenListWidget.h"
#include "screens/RegisterGenListForm.h"
#include "shell/CsvExportDialog.h"
#include "shell/GenListPage.h"
#include "shell/TitleBar.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

// "Export to CSV…" of a list as a user runs it: the title bar's button, the columns, the file,
// Export; the file then holds the records the list's search finds.
class TestCsvExportDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TempStore> m_store;
    // Declared after the store, so the window is destroyed first even if cleanup() has not run.
    std::unique_ptr<MainPage> m_window;

    GenListPage *openCompanies() {
        GenListArguments arguments;
        arguments.tableName = QStringLiteral("AdminCompany");
        m_window->navigator()->push({kRouteGenList, arguments});
        GenListPage *page = nullptr;
        // Ready means that the page is on top, its list has finished loading and at least one card
        // is shown. A list without records would therefore time out and give null.
        const bool loaded = QTest::qWaitFor([&] {
            page = qobject_cast<GenListPage *>(m_window->navigator()->top());
            return page && page->list() && !page->list()->isLoading() && !uitest::cardTitles(page).isEmpty();
        });
        return loaded ? page : nullptr;
    }

    CsvExportDialog *openDialog(GenListPage *page) {
        if (!uitest::click(page->titleBar()->action(QStringLiteral("actionExportCsv"))))
            return nullptr;
        CsvExportDialog *dialog = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            // The dialog is looked up again on each turn, as it may not exist yet right after the
            // click.
            dialog = m_window->findChild<CsvExportDialog *>();
            return dialog && dialog->isVisible();
        });
        return shown ? dialog : nullptr;
    }

    // A click on the box itself, where a person aims: the rest of its cell is not the check box's.
    static bool toggle(QCheckBox *box) { return box && uitest::click(box, QPoint(8, box->height() / 2)); }

    static bool replacePath(CsvExportDialog *dialog, const QString &path) {
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("csvFile"));
        if (!uitest::click(field))
            return false;
        // The field already holds a suggested path, so it is emptied first; otherwise the typed
        // path would be mixed with it.
        uitest::pressKey(field, Qt::Key_A, Qt::ControlModifier);
        uitest::pressKey(field, Qt::Key_Delete);
        uitest::typeText(field, path);
        // Comparing the whole text catches keys that were lost or went to another widget.
        return field->text() == path;
    }

private slots:
    void init() {
        m_store = std::make_unique<TempStore>();
        RegisterGenListForm::registerAll();
        QList<AdminCompany> companies;
        // Each name tests something else in the file: a comma, a leading equals sign with quotes,
        // accented letters, and a plain name.
        const QStringList names{QStringLiteral("Acme, Inc."), QStringLiteral("=HYPERLINK(\"http://x\")"),
                                QStringLiteral("Société Anonyme"), QStringLiteral("Zebra Ltd")};
        for (qsizetype i = 0; i < names.size(); ++i) {
            AdminCompany c;
            c.externalIntId = 100 + i;
            c.name = names[i];
            c.code = QStringLiteral("C%1").arg(i);
            // A line break inside a value must not start a new record in the file.
            c.comment = QStringLiteral("line one\nline two");
            companies << c;
        }
        LocalStoreService::get().collection<AdminCompany>().putMany(companies);
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Takes things down in the reverse order of init(): the window with its pages first, then the
    // registered forms, then the store.
    void cleanup() {
        m_window.reset();
        GenListForm::clearRegisteredAll();
        m_store.reset();
    }

    void exportsWhatTheSearchFinds() {
        GenListPage *page = openCompanies();
        QVERIFY(page);
        QVERIFY(uitest::click(page->list()->searchInput()->editor()));
        uitest::typeText(page, QStringLiteral("a"));
        // The letter "a" occurs in every name except the HYPERLINK one, in either case.
        QTRY_COMPARE(uitest::cardTitles(page).size(), 3);
        uitest::typeText(page, QStringLiteral("n"));
        // The search text is now "an", which only "Anonyme" contains.
        QTRY_COMPARE(uitest::cardTitles(page).size(), 1); // Société Anonyme

        CsvExportDialog *dialog = openDialog(page);
        QVERIFY(dialog);
        // Only the part after the last slash is checked; the suggested folder may differ from one
        // machine to the next.
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("csvFile"))->text().section(u'/', -1),
                 QStringLiteral("AdminCompany.csv"));
        // Every column starts ticked; the user leaves out the comment.
        const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
        // The loop below would pass with no boxes at all, so their number is checked first.
        QVERIFY(boxes.size() > 10);
        for (const QCheckBox *box : boxes)
            QVERIFY2(box->isChecked() && !box->accessibleName().isEmpty(), qPrintable(box->text()));
        QCheckBox *comment = dialog->findChild<QCheckBox *>(QStringLiteral("column_comment"));
        QVERIFY(toggle(comment));
        QVERIFY(!comment->isChecked());

        // The folder and the exported file in it are deleted when this object goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("companies.csv"));
        QVERIFY(replacePath(dialog, path));
        QVERIFY(uitest::click(dialog->findChild<Button *>(QStringLiteral("btnCsvExport"))));
        // The status text uses the singular for one record; the other test expects the plural.
        QTRY_VERIFY(dialog->statusText().startsWith(QStringLiteral("1 record written to")));
        QCOMPARE(dialog->findChild<QProgressBar *>(QStringLiteral("csvProgress"))->value(), 1);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        const QList<QStringList> rows = readCsv(file.readAll(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // One header row and one record.
        QCOMPARE(rows.size(), 2);
        QVERIFY(!rows[0].contains(QStringLiteral("comment")));
        // The cell is found through the header, so the check does not depend on the order of the
        // columns.
        QCOMPARE(rows[1].at(rows[0].indexOf(QStringLiteral("name"))), QStringLiteral("Société Anonyme"));

        QVERIFY(uitest::click(dialog->findChild<Button *>(QStringLiteral("btnCsvClose"))));
        // Closing must remove the dialog from the window, not just hide it. That may take a turn
        // of the event loop, hence the retry.
        QTRY_VERIFY(!m_window->findChild<CsvExportDialog *>());
    }

    // The whole list, a formula-looking name shown as text; no column at all is refused.
    void exportsTheWholeListAndRefusesNoColumns() {
        GenListPage *page = openCompanies();
        QVERIFY(page);
        CsvExportDialog *dialog = openDialog(page);
        QVERIFY(dialog);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.csv"));
        QVERIFY(replacePath(dialog, path));
        const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
        // The boxes start ticked, so one click on each clears them all.
        for (QCheckBox *box : boxes)
            QVERIFY(toggle(box));
        QVERIFY(uitest::click(dialog->findChild<Button *>(QStringLiteral("btnCsvExport"))));
        QTRY_COMPARE(dialog->statusText(), QStringLiteral("Choose at least one column."));
        // The refusal comes before the file is created.
        QVERIFY(!QFile::exists(path));

        // From the cleared state, one click each brings back just these two columns.
        QVERIFY(toggle(dialog->findChild<QCheckBox *>(QStringLiteral("column_name"))));
        QVERIFY(toggle(dialog->findChild<QCheckBox *>(QStringLiteral("column_comment"))));
        QVERIFY(uitest::click(dialog->findChild<Button *>(QStringLiteral("btnCsvExport"))));
        QTRY_VERIFY(dialog->statusText().startsWith(QStringLiteral("4 records written to")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readCsv(file.readAll());
        // The rows come sorted by name, with the HYPERLINK name ahead of "Acme", although it was
        // stored second. The apostrophe put in front of it makes a spreadsheet show the text
        // instead of evaluating it. Commas, quotes and line breaks have to come back unchanged
        // from the reading.
        QCOMPARE(rows,
                 (QList<QStringList>{
                     {QStringLiteral("name"), QStringLiteral("comment")},
                     {QStringLiteral("'=HYPERLINK(\"http://x\")"), QStringLiteral("line one\nline two")},
                     {QStringLiteral("Acme, Inc."), QStringLiteral("line one\nline two")},
                     {QStringLiteral("Société Anonyme"), QStringLiteral("line one\nline two")},
                     {QStringLiteral("Zebra Ltd"), QStringLiteral("line one\nline two")}}));
    }
};

QTEST_MAIN(TestCsvExportDialog)
#include "tst_csv_export_dialog.moc"
