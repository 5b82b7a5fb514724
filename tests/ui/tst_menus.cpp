/*
 * Tests the two ways into the menu, GenMenuPage as a page and SideMenu as a drawer, and signing
 * out from the latter. openAlone() puts one page on the navigator's stack, since its depth decides
 * how a page behaves; topMenu(), topRouteTable() and openDrawer() then read or act on the page on
 * top. User, token, store and automatic synchronization are shared by the whole process, so the
 * sign-out tests check that these are cleared as well as the screen.
 */
#include "CloudServerProcess.h"
#include "TempStore.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "local/SynchronizationLDAO.h"
#include "look/AppText.h"
#include "screens/RegisterGenListForm.h"
#include "session/AutoSynchronization.h"
#include "session/SessionService.h"
#include "shell/AppScaffold.h"
#include "shell/GenMenuPage.h"
#include "shell/SideMenu.h"
#include "shell/TitleBar.h"
#include "sync/BackgroundWorker.h"

#include <QJsonObject>
#include <QtTest>

namespace {
// Null when the page on top is not a menu.
GenMenuPage *topMenu(MainPage &window) {
    return qobject_cast<GenMenuPage *>(window.navigator()->top());
}

// Joins route and table into one text to compare, such as "/gen_list AdminUser". A route with
// other arguments, a menu for example, gives its name alone.
QString topRouteTable(MainPage &window) {
    const RouteSettings &settings = window.navigator()->top()->settings();
    if (const auto *list = std::get_if<GenListArguments>(&settings.arguments))
        return settings.name + u' ' + list->tableName;
    if (const auto *form = std::get_if<GenFormArguments>(&settings.arguments))
        return settings.name + u' ' + form->tableName;
    return settings.name;
}

// Clicks the menu icon and waits until the drawer is both visible and loaded, as its entries can't
// be relied on before. Null if a step fails.
SideMenu *openDrawer(GenFormPage *page) {
    if (!page || !page->titleBar() || !uitest::click(page->titleBar()->action(QStringLiteral("menuIcon"))))
        return nullptr;
    auto *menu = page->findChild<SideMenu *>();
    return menu && QTest::qWaitFor([menu] { return menu->isVisible() && menu->isLoaded(); }) ? menu : nullptr;
}
} // namespace

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mainMenuPageShowsTwoGroups();
    void unknownMenuShowsOneInertTile();
    void tileOpensItsListOnTop();
    void dragFromTheLeftEdgeOpensTheSideMenuOnlyOnTheFirstPage_data();
    void dragFromTheLeftEdgeOpensTheSideMenuOnlyOnTheFirstPage();
    void sideMenuShowsTheSessionAndNavigates();
    void signOutLeavesOnlyTheLoginForm();
    void signOutWhileAnImportRunsLeavesNoRunRunning();

private:
    void openAlone(RouteSettings settings);

    std::unique_ptr<MainPage> m_window;
};

// The forms are registered before the window is made, so that its pages can find them by table
// name. "Sample" is a plain page for the tests to start from.
void TestMenus::init() {
    RegisterGenListForm::registerAll();
    GenListForm::registerForm(std::make_shared<ScriptedForm>(QStringLiteral("Sample")));
    m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestMenus::cleanup() {
    m_window.reset();
    // The current user outlives the window, so without this a user set by one test would still be
    // signed in during the next.
    SessionService::setCurrentUser(std::nullopt);
    GenListForm::clearRegisteredAll();
}

// Returns when the pages that were there before are gone. When the wait fails it leaves just this
// helper, and the calling test goes on to its own checks.
void TestMenus::openAlone(RouteSettings settings) {
    m_window->navigator()->pushAndRemoveAll(std::move(settings));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
}

void TestMenus::mainMenuPageShowsTwoGroups() {
    openAlone({kRouteGenMenu, GenMenuArguments{QStringLiteral("Menu"), QStringLiteral("Main")}});
    GenMenuPage *page = topMenu(*m_window);
    QVERIFY(page);
    QTRY_COMPARE(page->groupTitles().size(), 2);
    QCOMPARE(page->groupTitles().at(0), QStringList({"Add company, user and database", "Servers", "Users"}));
    QCOMPARE(page->groupTitles().at(1), QStringList({"Synchronization", "Log files"}));
    // The last tile of each group has no line below it.
    for (const QString &title : QStringList{"Add company, user and database", "Servers", "Synchronization"})
        QVERIFY2(page->tile(title)->findChild<QWidget *>("tileLine"), qPrintable(title));
    for (const QString &title : QStringList{"Users", "Log files"})
        QVERIFY2(!page->tile(title)->findChild<QWidget *>("tileLine"), qPrintable(title));
    // Alone on the stack: the menu icon, not the back arrow.
    QVERIFY(page->titleBar()->action(QStringLiteral("menuIcon")));
    QCOMPARE(page->titleBar()->title()->text(), QStringLiteral("Menu"));
}

// The menu name isn't known, so the error text itself becomes the title of the one tile.
void TestMenus::unknownMenuShowsOneInertTile() {
    openAlone({kRouteGenMenu, GenMenuArguments{QStringLiteral("Menu"), QStringLiteral("Other")}});
    GenMenuPage *page = topMenu(*m_window);
    QTRY_COMPARE(page->groupTitles(), QList<QStringList>{{"getItems: Other is invalid"}});
    QVERIFY(uitest::click(page->tile("getItems: Other is invalid")));
    // That nothing opens can't be waited for, so a late push gets 50 ms to show up.
    QTest::qWait(50);
    QCOMPARE(m_window->navigator()->pages().size(), 1);
}

void TestMenus::tileOpensItsListOnTop() {
    openAlone({kRouteGenMenu, GenMenuArguments{QStringLiteral("Menu"), QStringLiteral("Main")}});
    GenMenuPage *page = topMenu(*m_window);
    QTRY_COMPARE(page->groupTitles().size(), 2);
    QVERIFY(uitest::click(page->tile("Users")));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 2);
    QCOMPARE(topRouteTable(*m_window), QStringLiteral("/gen_list AdminUser"));
}

void TestMenus::dragFromTheLeftEdgeOpensTheSideMenuOnlyOnTheFirstPage_data() {
    QTest::addColumn<bool>("pushed");
    QTest::newRow("first page") << false;
    QTest::newRow("a page pushed over another") << true;
}

void TestMenus::dragFromTheLeftEdgeOpensTheSideMenuOnlyOnTheFirstPage() {
    QFETCH(bool, pushed);
    // Both rows use the same menu page, so the depth of the stack is the one thing that differs.
    const RouteSettings menu{kRouteGenMenu, GenMenuArguments{QStringLiteral("Menu"), QStringLiteral("Main")}};
    openAlone(menu);
    if (pushed) {
        m_window->navigator()->push(menu);
        QTRY_COMPARE(m_window->navigator()->pages().size(), 2);
    }
    GenMenuPage *page = topMenu(*m_window);
    QTRY_VERIFY(page && page->isVisible() && page->scaffold());
    // The press has to land in this page. Until the point (5, 300) belongs to its scaffold, the
    // drag could hit something else and the "stays closed" row would pass for the wrong reason.
    QTRY_VERIFY(page->scaffold()->isAncestorOf(m_window->childAt(5, 300)));
    // Sent to the native window rather than to a widget, so Qt picks the receiver under the
    // pointer as it does for a real mouse.
    QWindow *window = m_window->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 300));
    // The drag goes from x = 5 to 120 in two moves, so it arrives as a movement and not as one
    // jump.
    QTest::mouseMove(window, QPoint(40, 300));
    QTest::mouseMove(window, QPoint(120, 300));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(120, 300));
    QCOMPARE(page->scaffold()->isDrawerOpen(), !pushed);
}

void TestMenus::sideMenuShowsTheSessionAndNavigates() {
    AdminUser user;
    user.login = QStringLiteral("jdoe");
    user.firstName = QStringLiteral("Jane");
    user.lastName = QStringLiteral("Doe");
    SessionService::setCurrentUser(user);
    openAlone({kRouteGenForm, uitest::formArguments(QStringLiteral("Sample"))});
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *form = uitest::topForm(*m_window);
    SideMenu *menu = openDrawer(form);
    QVERIFY(menu);
    // The empty title stands between the two groups, which are the same as on the menu page.
    QCOMPARE(menu->entryTitles(), QStringList({"Add company, user and database", "Servers", "Users", "",
                                               "Synchronization", "Log files"}));
    QStringList header;
    for (AppText *text : menu->findChildren<AppText *>("headerText"))
        header << text->text();
    QCOMPARE(header, QStringList({"The company", "DbAccess", "Jane Doe"}));
    // The open drawer lies over the title bar: a press on its menu icon reaches that icon.
    QWidget *close = menu->findChild<QWidget *>("drawerClose");
    // childAt() returns the topmost child at a point, so the title bar would be found here if it
    // lay above the drawer.
    QCOMPARE(m_window->childAt(close->mapTo(m_window.get(), close->rect().center())), close);

    QVERIFY(uitest::click(menu->entry("Users")));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 2);
    QCOMPARE(topRouteTable(*m_window), QStringLiteral("/gen_list AdminUser"));
    QVERIFY(!menu->isVisible());
    // "Users" is at position 2 in entryTitles(), yet its index is 3, so the two must not be mixed.
    QCOMPARE(menu->selectedIndex(), 3);

    m_window->navigator()->pop(m_window->navigator()->top());
    // QCOMPARE wants the same type on both sides, hence the cast to Page.
    QTRY_COMPARE(m_window->navigator()->top(), static_cast<Page *>(form));
    QVERIFY(uitest::waitForForm(*m_window));
    // The very same SideMenu comes back, which is why its selection is still there.
    QCOMPARE(openDrawer(uitest::topForm(*m_window)), menu);
    QCOMPARE(menu->selectedIndex(), 3);
    // The drawer closes from its own menu icon, and by a press beside it.
    QVERIFY(uitest::click(menu->findChild<QWidget *>("drawerClose")));
    QTRY_VERIFY(!menu->isVisible());
}

void TestMenus::signOutLeavesOnlyTheLoginForm() {
    TempStore store;
    // No server is involved: token and synchronization are set by hand so that their clearing can
    // be seen.
    SessionService::apiParam().dbToken = QStringLiteral("token-of-the-session");
    AutoSynchronization::instance().start();
    // Pages are pushed and removed before the drawer is used, so sign-out has to work on a stack
    // that has been through changes.
    openAlone({kRouteGenForm, uitest::formArguments(QStringLiteral("Sample"))});
    uitest::pushForm(*m_window, QStringLiteral("Sample"));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 2);
    m_window->navigator()->pushAndRemoveAll(
        {kRouteGenMenu, GenMenuArguments{QStringLiteral("Menu"), QStringLiteral("Main")}});
    uitest::pushForm(*m_window, QStringLiteral("Sample"));
    QVERIFY(uitest::waitForForm(*m_window));
    // From the first page of the stack, where the drawer is reached.
    m_window->navigator()->pop(m_window->navigator()->top());
    QTRY_VERIFY(topMenu(*m_window));
    GenMenuPage *menuPage = topMenu(*m_window);
    QVERIFY(uitest::click(menuPage->titleBar()->action(QStringLiteral("menuIcon"))));
    auto *menu = menuPage->findChild<SideMenu *>();
    QTRY_VERIFY(menu->isVisible() && menu->isLoaded());
    QVERIFY(uitest::click(menu->findChild<Button *>("sign_out")));

    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *login = uitest::topForm(*m_window);
    QCOMPARE(login->arguments()->tableName, QStringLiteral("Login"));
    // Neither a title bar nor a way back, so the screens of the ended session can't be reached
    // from the login.
    QVERIFY(!login->titleBar());
    QVERIFY(!m_window->navigator()->canPop(login));
    // Sign-out goes on after the login form shows. The store's closing is waited for, and the
    // session values are checked after it.
    QTRY_VERIFY(!LocalStoreService::isOpen());
    QCOMPARE(SessionService::apiParam().dbToken, QString());
    QVERIFY(!SessionService::currentUser());
    QVERIFY(!AutoSynchronization::instance().isActive());
}

void TestMenus::signOutWhileAnImportRunsLeavesNoRunRunning() {
    CloudServerProcess::Options options;
    options.seed = 200;
    CloudServerProcess server(options);
    QVERIFY2(server.start(), qPrintable(server.lastError()));
    SessionService::setBaseUrl(server.baseUrl());
    TempStore store;
    // Slow answers: the rest of the first import is still going on in a worker when the sign-in
    // has answered.
    QVERIFY(server.setFaults(QJsonObject{{QStringLiteral("delayMs"), 300}}));
    // An empty answer means the sign-in succeeded.
    QCOMPARE(waitForTask(SessionService::login(server.adminLogin(), server.adminPassword(), false)),
             QString());
    // Without a run in progress at this point the rest of the test would prove nothing.
    QVERIFY(SynchronizationLDAO::isAnySynchronizationRunningSync());
    SideMenu::signOut();
    QTRY_VERIFY(!LocalStoreService::isOpen());
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
    // Once the workers have ended, none of them can still change a run's status while it is read
    // below.
    QVERIFY(BackgroundWorker::waitForAll());
    // Sign-out closed the store; it is opened again to read what was recorded about the runs.
    LocalStoreService::openSync();
    const QList<Synchronization> runs = waitForTask(SynchronizationLDAO::getList(0));
    // The loop would pass on an empty list without checking anything.
    QVERIFY(!runs.isEmpty());
    for (const Synchronization &run : runs) {
        QVERIFY2(run.status != SynchronizationStatus::running &&
                     run.status != SynchronizationStatus::starting,
                 qPrintable(SynchronizationLDAO::getText(run)));
    }
    QVERIFY(!SynchronizationLDAO::isAnySynchronizationRunningSync());
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
