/*
 * Tests the search box from the keyboard shortcut to the opened record, against a local store
 * seeded with one company, one user and one database whose names all contain "peeters".
 * initTestCase signs in, stores the records and shows the window. All tests share that window and
 * run in the order of their declaration, so a form opened by one is still there for the next
 * unless it is popped. openedSearch and the retrying checks wait for dialogs, results and forms
 * that arrive later.
 */
#include "UiTestSupport.h"
#include "model/AdminCompany.h"
#include "model/AdminDatabase.h"
#include "model/AdminUser.h"
#include "session/SessionService.h"
#include "shell/GenFormPage.h"
#include "shell/SearchEverythingDialog.h"
#include "store/LocalStoreService.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
SearchEverythingDialog *openedSearch(QWidget *window) {
    SearchEverythingDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        // Looked up again at every poll. A dialog that exists but is still hidden does not count,
        // and a timeout gives null.
        dialog = window->findChild<SearchEverythingDialog *>(QStringLiteral("searchEverythingDialog"));
        return dialog && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
}

// The texts of the result list as shown, headings included.
QStringList shown(QListWidget *results) {
    QStringList rows;
    // Trimming drops any indent of the rows, so tests compare bare names.
    for (int i = 0; i < results->count(); ++i)
        rows << results->item(i)->text().trimmed();
    return rows;
}
} // namespace

// Ctrl+K, typing and Enter or a click: the record's form, whatever its kind.
class TestSearchEverything : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    std::unique_ptr<MainPage> m_window;

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        // Comes before the records are stored, since it is given the directory of the store.
        uitest::signInLocally(m_dataDir.path());

        AdminCompany company;
        company.externalIntId = 11;
        company.name = QStringLiteral("Peeters Bakery");
        LocalStoreService::get().collection<AdminCompany>().put(company);
        AdminUser user;
        user.externalIntId = 21;
        user.login = QStringLiteral("anne.peeters");
        // Ties the user to the company stored above; the database below carries the same 11.
        user.companyId = 11;
        LocalStoreService::get().collection<AdminUser>().put(user);
        AdminDatabase database;
        database.externalIntId = 31;
        database.name = QStringLiteral("peeters-db");
        database.companyId = 11;
        LocalStoreService::get().collection<AdminDatabase>().put(database);

        QVERIFY(uitest::showActiveWindow(m_window, QSize(1000, 700)));
    }
    void cleanupTestCase() {
        m_window.reset();
        SessionService::setCurrentUser(std::nullopt);
    }

    // Xvfb has no window manager to give the window back its activation when the box closes.
    void init() {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void typedThenEnterOpensTheUsersForm() {
        uitest::pressKey(m_window.get(), Qt::Key_K, Qt::ControlModifier);
        SearchEverythingDialog *dialog = openedSearch(m_window.get());
        QVERIFY(dialog);
        // The box must take the focus by itself, so that typing can follow the shortcut directly.
        QCOMPARE(QApplication::focusWidget(), dialog->searchField());
        uitest::typeText(dialog->searchField(), QStringLiteral("anne"));
        // Enter at once, before the pause after typing: the search for "anne" still decides.
        uitest::pressKey(dialog->searchField(), Qt::Key_Return);
        QTRY_VERIFY(uitest::topForm(*m_window) && uitest::topForm(*m_window)->arguments());
        // A copy, so the values do not depend on the page staying open.
        const GenFormArguments form = *uitest::topForm(*m_window)->arguments();
        QCOMPARE(form.tableName, QStringLiteral("AdminUser"));
        QCOMPARE(form.objectId, 21);
        // findChild also finds hidden dialogs, so this waits until the box is really gone from the
        // window.
        QTRY_VERIFY(!m_window->findChild<SearchEverythingDialog *>());
        GenFormPage *opened = uitest::topForm(*m_window);
        // Popped so that the next test does not find this user's form on top and mistake it for
        // its own result.
        m_window->navigator()->pop(opened);
        QTRY_VERIFY(uitest::topForm(*m_window) != opened);
    }

    void groupedByKindAndAClickOpens() {
        uitest::pressKey(m_window.get(), Qt::Key_K, Qt::ControlModifier);
        SearchEverythingDialog *dialog = openedSearch(m_window.get());
        QVERIFY(dialog);
        uitest::typeText(dialog->searchField(), QStringLiteral("peeters"));
        QListWidget *results = dialog->results();
        // Three kinds with one match each give six rows: headings at 0, 2 and 4, records at 1, 3
        // and 5. "Peeters Bakery" is found too, so case does not matter.
        QTRY_COMPARE(shown(results).size(), 6);
        const QStringList rows = shown(results);
        QCOMPARE(rows.at(1), QStringLiteral("Peeters Bakery"));
        QCOMPARE(rows.at(3), QStringLiteral("anne.peeters"));
        QCOMPARE(rows.at(5), QStringLiteral("peeters-db"));
        // A heading is not a record.
        QVERIFY(!(results->item(0)->flags() & Qt::ItemIsEnabled));

        QListWidgetItem *database = results->item(5);
        // List items are not widgets, so the click goes to the viewport; visualItemRect gives the
        // row in the viewport's coordinates.
        QVERIFY(uitest::click(results->viewport(), results->visualItemRect(database).center()));
        QTRY_VERIFY(uitest::topForm(*m_window) && uitest::topForm(*m_window)->arguments());
        QCOMPARE(uitest::topForm(*m_window)->arguments()->tableName, QStringLiteral("AdminDatabase"));
        QCOMPARE(uitest::topForm(*m_window)->arguments()->objectId, 31);
    }

    void nothingFoundSaysSo() {
        uitest::pressKey(m_window.get(), Qt::Key_K, Qt::ControlModifier);
        SearchEverythingDialog *dialog = openedSearch(m_window.get());
        QVERIFY(dialog);
        uitest::typeText(dialog->searchField(), QStringLiteral("zzz"));
        // The notice is a row of the list itself, and the comparison also proves that no headings
        // remain without records.
        QTRY_COMPARE(shown(dialog->results()), QStringList{"Nothing found"});
        uitest::pressKey(dialog->searchField(), Qt::Key_Escape);
        QTRY_VERIFY(!m_window->findChild<SearchEverythingDialog *>());
    }
};

QTEST_MAIN(TestSearchEverything)
#include "tst_search_everything.moc"
