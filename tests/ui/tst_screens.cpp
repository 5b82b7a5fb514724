/*
 * Runs the login, Initialize, error and first screens in a real window, with the local store in a
 * temporary directory. open() starts a MainPage at a route; the tests then fill or click controls
 * found by name and read back labels, message dialogs and the navigator's stack of pages. The
 * preferences file and the session's current user outlive a single test, so init removes the file
 * and the tests that depend on a user set or clear it themselves. Dialogs and page changes may
 * come after the triggering call returns, so checks on them wait or retry.
 */
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "controls/BoolControl.h"
#include "controls/TextFieldControl.h"
#include "local/DeviceLDAO.h"
#include "screens/FirstFormNavigation.h"
#include "screens/UiGenErrorPage.h"
#include "session/SessionService.h"
#include "shell/AppStart.h"
#include "store/LocalStoreService.h"

#include "generator/Field.h"
#include "shell/TitleBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Collects every label below the column, captions and nested labels included, so callers look for
// a text with contains rather than by position. initializeNeedsTheAgreement is the exception: it
// expects its introduction as the first label.
QStringList texts(GenFormPage *page) {
    QStringList shown;
    for (const QLabel *label : page->column()->findChildren<QLabel *>())
        shown << label->text();
    return shown;
}

// Accepts a view that is itself a label or else takes the first label inside it. A missing field
// and a view without a label both give an empty string, so compare the result with a text that is
// not empty.
QString shownText(GenFormPage *page, const QString &fieldName) {
    // A text control shows its text in a label of its own.
    QWidget *view = page->column()->viewFor(fieldName);
    auto *label = qobject_cast<QLabel *>(view);
    if (!label && view)
        label = view->findChild<QLabel *>();
    return label ? label->text() : QString();
}
} // namespace

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loginPrefillsTheRememberedUser_data();
    void loginPrefillsTheRememberedUser();
    void signInWithoutPasswordNeedsNoCloud();
    void failedSignInShowsTheSessionMessage();
    void initializeNeedsTheAgreement();
    void errorPageText_data();
    void errorPageText();
    void firstFormWithoutUserOpensTheErrorScreenAlone();
    void firstFormOfTypeMenuKeepsTheLoginBelow();
    void firstFormByRole_data();
    void firstFormByRole();

private:
    // Lives as long as the test object and removes the directory with it.
    QTemporaryDir m_dataDir;
    std::unique_ptr<MainPage> m_window;
    void open(const QString &route);
};

// The store is pointed at the temporary directory once, before any test opens a window or stores a
// user name.
void TestScreens::initTestCase() {
    QVERIFY(m_dataDir.isValid());
    LocalStoreService::setDataDirectory(m_dataDir.path());
}

void TestScreens::init() {
    AppStart::registerScreens();
    // Without this, a name stored by one data row would still be there for the next, and the row
    // "nothing stored" would fail. If there is no file, the call just returns false.
    QFile::remove(DeviceLDAO::preferencesFile());
}

void TestScreens::cleanup() {
    m_window.reset();
}

// cleanup has already destroyed the previous window, so two main windows do not compete for
// activation here.
void TestScreens::open(const QString &route) {
    m_window = std::make_unique<MainPage>(InitAppData{route});
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestScreens::loginPrefillsTheRememberedUser_data() {
    QTest::addColumn<QString>("stored"); // "-" stores nothing
    // A stored empty name and no stored name are different states of the preferences, but both
    // must leave the field empty. The dash is a marker for the test and is not stored.
    QTest::newRow("remembered") << "ann";
    QTest::newRow("stored empty") << "";
    QTest::newRow("nothing stored") << "-";
}

void TestScreens::loginPrefillsTheRememberedUser() {
    QFETCH(QString, stored);
    if (stored != "-")
        waitForTask(DeviceLDAO::setSharedPref(stored));
    open(QStringLiteral("/login"));
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QCOMPARE(uitest::lineEditor(page, "userName")->text(), stored == "-" ? QString() : stored);
    QVERIFY(texts(page).contains("Orvane Admin"));
    QVERIFY(texts(page).contains("1.0.0 (build 5)"));
    QVERIFY(qobject_cast<QLineEdit *>(uitest::lineEditor(page, "password"))->echoMode() ==
            QLineEdit::Password);
    QVERIFY(qobject_cast<SwitchBoxControl *>(page->column()->viewFor("reset")));
}

// The password is left empty, so the button must bring up the message about mandatory fields and
// not an answer from a sign-in.
void TestScreens::signInWithoutPasswordNeedsNoCloud() {
    open(QStringLiteral("/login"));
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QVERIFY(uitest::typeInto(page, "userName", "ann"));
    QVERIFY(uitest::click(page->findChild<Button *>("login_button")));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), QStringLiteral("user name and password are mandatory"));
}

void TestScreens::failedSignInShowsTheSessionMessage() {
    // Stored before the login opens, so the field starts with "previous". The end of the test can
    // then tell whether the refused sign-in replaced it with "ann".
    waitForTask(DeviceLDAO::setSharedPref(QStringLiteral("previous")));
    open(QStringLiteral("/login"));
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // The remembered name is cleared first, because the later check expects exactly "ann" in the
    // field.
    QVERIFY(uitest::clearField(page, "userName"));
    QVERIFY(uitest::typeInto(page, "userName", "ann"));
    QVERIFY(uitest::typeInto(page, "password", "wrong password"));
    QVERIFY(uitest::click(qobject_cast<BoolControl *>(page->column()->viewFor("reset"))->indicator()));
    QVERIFY(uitest::click(page->findChild<Button *>("login_button")));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    // What the session answers for a refused sign-in is shown as it stands.
    const QString expected = waitForTask(SessionService::login("ann", "wrong password", false));
    // The same refused sign-in, made directly, supplies the expected text. It must not be empty,
    // or the comparison could pass without any message shown.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(dialog->message(), expected);
    QVERIFY(uitest::click(dialog->findChild<Button *>("btnOk")));
    QTRY_VERIFY(!page->findChild<MessageDialog *>());
    // The form keeps what was typed, the login screen stays, the remembered name is unchanged.
    QCOMPARE(uitest::lineEditor(page, "userName")->text(), QStringLiteral("ann"));
    QCOMPARE(uitest::lineEditor(page, "password")->text(), QStringLiteral("wrong password"));
    QCOMPARE(Field::booleanGet(page->controls(), FlagKey{"reset"}), true);
    // One page means that nothing was pushed on top of the login.
    QCOMPARE(m_window->navigator()->pages().size(), 1);
    QCOMPARE(waitForTask(DeviceLDAO::getSharedPref()), std::optional<QString>("previous"));
}

// Follows the stack: the start page is 1 and Initialize makes 2. Agreeing without the tick shows a
// message and leaves 2; with the tick, Login is pushed and makes 3.
void TestScreens::initializeNeedsTheAgreement() {
    open(QStringLiteral("/"));
    uitest::pushForm(*m_window, "Initialize");
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QVERIFY(texts(page).first().startsWith(
        "This application allows you to manage your Orvane licenses.\nYou can"));
    QVERIFY(uitest::click(page->findChild<Button *>("agree_button")));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), QStringLiteral("Please tick the agreement box to continue."));
    QVERIFY(uitest::click(dialog->findChild<Button *>("btnOk")));
    QTRY_VERIFY(!page->findChild<MessageDialog *>());
    QCOMPARE(m_window->navigator()->pages().size(), 2);

    // The click goes to the indicator inside the control, the part that turns the value.
    QVERIFY(uitest::click(qobject_cast<BoolControl *>(page->column()->viewFor("agreement"))->indicator()));
    QVERIFY(uitest::click(page->findChild<Button *>("agree_button")));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 3);
    QVERIFY(uitest::waitForForm(*m_window));
    QCOMPARE(uitest::topForm(*m_window)->arguments()->tableName, QStringLiteral("Login"));
    QVERIFY(!uitest::topForm(*m_window)->titleBar());
}

void TestScreens::errorPageText_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "An unknown error occurred";
    QTest::newRow("message") << "Disk full"
                             << "Disk full";
}

void TestScreens::errorPageText() {
    QFETCH(QString, given);
    // The controls are asked for directly, without a window; the third argument carries the
    // message to show.
    const GenControls controls = waitForTask(UiGenErrorPage().genFormGetControls(0, 0, given));
    QCOMPARE(controls.size(), 1);
    // QTEST compares with the column "shown" of the current data row.
    QTEST(controls.first()->label, "shown");
}

void TestScreens::firstFormWithoutUserOpensTheErrorScreenAlone() {
    // The current user is shared by the whole process, so it is cleared here and not assumed to be
    // empty.
    SessionService::setCurrentUser(std::nullopt);
    open(QStringLiteral("/login"));
    QVERIFY(uitest::waitForForm(*m_window));
    FirstFormNavigation::navigateToFirstForm();
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QCOMPARE(page->arguments()->tableName, QStringLiteral("ErrorPage"));
    QCOMPARE(shownText(page, "errorText"), QStringLiteral("User is not logged in"));
    QTRY_VERIFY(page->titleBar());
    QVERIFY(page->titleBar()->findChild<QWidget *>("menuIcon"));
}

// The menu is pushed above the login, which makes 2 pages. Opening a list afterwards clears what
// lies below, so the list is the one page left.
void TestScreens::firstFormOfTypeMenuKeepsTheLoginBelow() {
    open(QStringLiteral("/login"));
    QVERIFY(uitest::waitForForm(*m_window));
    FirstFormNavigation::navigateToMenu(GenMenuItem(GenMenuItemType::menu, "Main", "Main"));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 2);
    FirstFormNavigation::navigateToList(GenMenuItem(GenMenuItemType::list, "Companies", "AdminCompany"));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
    // get_if gives null if the top page holds another kind of arguments. The pointer refers into
    // the page's own settings and is valid only while that page exists.
    const auto *list = std::get_if<GenListArguments>(&m_window->navigator()->top()->settings().arguments);
    QVERIFY(list && list->tableName == QLatin1String("AdminCompany"));
}

void TestScreens::firstFormByRole_data() {
    QTest::addColumn<qint64>("role");
    QTest::addColumn<QString>("table");
    // The cast is needed because the value must have exactly the type of the column; a plain int
    // would make the test stop with an assertion.
    QTest::newRow("product administrator") << qint64(10314) << "AdminReseller";
    QTest::newRow("reseller") << qint64(2) << "AdminCompany";
}

void TestScreens::firstFormByRole() {
    QFETCH(qint64, role);
    AdminUser user;
    user.login = QStringLiteral("ann");
    user.role = role;
    SessionService::setCurrentUser(user);
    open(QStringLiteral("/login"));
    QVERIFY(uitest::waitForForm(*m_window));
    FirstFormNavigation::navigateToFirstForm();
    // Cleared before the checks, because a failing check returns from the function at once and
    // would leave the user signed in for later tests.
    SessionService::setCurrentUser(std::nullopt);
    // The login screen is replaced: nothing lies below the first screen.
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
    const auto *list = std::get_if<GenListArguments>(&m_window->navigator()->top()->settings().arguments);
    QVERIFY(list);
    QTEST(list->tableName, "table");
    QVERIFY(!m_window->navigator()->canPop(m_window->navigator()->top()));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
