/*
 * Checks the log list against four entries written to a store in a temporary directory.
 * initTestCase() sets the directory, registers the screens and stores the entries before a window
 * exists; the test then opens the list, widens the level filter and clicks through to one entry.
 */
#include "UiTestSupport.h"
#include "controls/ItemsDropDown.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "model/AdminLog.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "shell/TitleBar.h"
#include "store/LocalStoreService.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// The stored log on screen: it opens on errors and worse, the level chooser reloads it, and a card
// opens its entry read only.
class TestLogList : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    // Declared after m_dataDir, so it is destroyed before the directory is removed.
    std::unique_ptr<MainPage> m_window;

    // Null while another kind of page is on top, so waits can poll it.
    GenListPage *top() { return qobject_cast<GenListPage *>(m_window->navigator()->top()); }

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        LocalStoreService::setDataDirectory(m_dataDir.path());
        AppStart::registerScreens();
        QList<AdminLog> entries;
        // Two entries lie on each side of the level the list opens with: 5 and 6 show at first, 2
        // and 4 come with "All".
        for (auto [level, message] : {std::pair{2, "INF:import done"}, std::pair{4, "WRN:slow answer"},
                                      std::pair{5, "ERR:export failed"}, std::pair{6, "EXC:crash"}}) {
            AdminLog log;
            log.source = QStringLiteral("C");
            log.level = level;
            log.message = QLatin1String(message);
            log.created = DateTime::currentDateTime();
            log.modified = log.created;
            entries << log;
        }
        LocalStoreService::get().collection<AdminLog>().putMany(entries);
    }

    void theLevelChooserReloadsAndACardOpensItsEntry() {
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(1000, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        GenListArguments arguments;
        arguments.tableName = QStringLiteral("AdminLog");
        m_window->navigator()->push({kRouteGenList, arguments});
        QTRY_VERIFY(top() && top()->list() && !top()->list()->isLoading());
        GenListPage *page = top();
        QCOMPARE(page->titleBar()->inputs().title, QStringLiteral("Logs"));
        QTRY_COMPARE(page->list()->cardViews().size(), 2);

        auto *level = qobject_cast<ItemsDropDown *>(uitest::viewOf(page, QStringLiteral("logLevel")));
        QVERIFY(level);
        QVERIFY(uitest::pickDropdownItem(level->box(), QStringLiteral("All")));
        QTRY_COMPARE(page->list()->cardViews().size(), 4);
        // The click below needs the cards of the finished reload, not views about to be replaced.
        QTRY_VERIFY(!page->list()->isLoading());

        // The crash entry was made last and is expected on top, so the form has to show its level
        // 6 as "exception".
        GenCardWidget *newest = page->list()->cardViews().first();
        QVERIFY(uitest::click(newest));
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *form = uitest::topForm(*m_window);
        QLineEdit *levelText = uitest::lineEditor(form, QStringLiteral("level"));
        QVERIFY(levelText);
        QCOMPARE(levelText->text(), QStringLiteral("exception"));
        QVERIFY(levelText->isReadOnly());
    }
};

QTEST_MAIN(TestLogList)
#include "tst_log_list.moc"
