/*
 * Narrows the company list by language and by search text in a real window, and checks the cards
 * and the count label after each step. The companies are written straight to the local store,
 * before the window opens and again while it shows the list. The steps build on one another, so
 * their order matters.
 */
#include "UiTestSupport.h"
#include "controls/ItemsDropDown.h"
#include "controls/SearchInput.h"
#include "form/GenListWidget.h"
#include "look/AppText.h"
#include "model/AdminCompany.h"
#include "session/SessionService.h"
#include "shell/GenListPage.h"
#include "store/LocalStoreService.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The tests give every company its own sqlId, so each call adds one and the total rises.
void putCompany(qint64 sqlId, const QString &name, const QString &language) {
    AdminCompany company;
    company.externalIntId = sqlId;
    company.name = name;
    company.language = language;
    LocalStoreService::get().collection<AdminCompany>().put(company);
}
} // namespace

// The filters above the company list, used with the mouse and the keyboard, with the count of matches.
class TestListFiltersWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    std::unique_ptr<MainPage> m_window;

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        uitest::signInLocally(m_dataDir.path());
        putCompany(1, QStringLiteral("Bakery"), QStringLiteral("fr"));
        putCompany(2, QStringLiteral("Butcher"), QStringLiteral("nl"));
        putCompany(3, QStringLiteral("Brewery"), QStringLiteral("nl"));
    }
    void cleanupTestCase() {
        // The window is closed before the current user is cleared, so no page is left open without
        // one.
        m_window.reset();
        SessionService::setCurrentUser(std::nullopt);
    }

    void aFilterAndASearchNarrowTheListAndSayHowMany() {
        QVERIFY(uitest::showActiveWindow(m_window, QSize(1000, 700)));
        uitest::pushList(*m_window, QStringLiteral("AdminCompany"));
        GenListPage *page = nullptr;
        // page is assigned again at every poll, and the checks run from left to right, so a page
        // that is not there yet is not dereferenced.
        QTRY_VERIFY((page = uitest::topList(*m_window)) && page->list() && page->list()->cards().size() == 3);
        GenListWidget *list = page->list();
        QTRY_COMPARE(list->countLabel()->text(), QStringLiteral("3 records"));
        QTRY_VERIFY(list->countLabel()->isVisible());

        auto *language = qobject_cast<ItemsDropDown *>(uitest::viewOf(list, QStringLiteral("language")));
        QVERIFY(language);
        QVERIFY(uitest::pickDropdownItem(language->box(), QStringLiteral("dutch")));
        // Brewery was stored after Butcher but is expected first, so the titles do not follow the
        // order of writing.
        QTRY_COMPARE(uitest::cardTitles(list), (QStringList{"Brewery", "Butcher"}));
        QTRY_COMPARE(list->countLabel()->text(), QStringLiteral("2 of 3"));

        // The search narrows within the filter.
        QVERIFY(uitest::click(list->searchInput()->editor()));
        uitest::typeText(list, QStringLiteral("butch"));
        QTRY_COMPARE(uitest::cardTitles(list), QStringList{"Butcher"});
        QTRY_COMPARE(list->countLabel()->text(), QStringLiteral("1 of 3"));

        // Written meanwhile (an import): the list keeps its filter and search, and counts again.
        putCompany(4, QStringLiteral("Butchery"), QStringLiteral("nl"));
        // Butchery passes both filter and search. Butcher's matches the search but is French, so
        // it raises the total to 5 and not the matches.
        putCompany(5, QStringLiteral("Butcher's"), QStringLiteral("fr"));
        QTRY_COMPARE(uitest::cardTitles(list), (QStringList{"Butcher", "Butchery"}));
        QTRY_COMPARE(list->countLabel()->text(), QStringLiteral("2 of 5"));

        // Back to all.
        QVERIFY(uitest::pickDropdownItem(language->box(), QStringLiteral("All")));
        // The search "butch" still holds: Butcher, Butchery and now Butcher's make 3.
        QTRY_COMPARE(list->countLabel()->text(), QStringLiteral("3 of 5"));
    }
};

QTEST_MAIN(TestListFiltersWindow)
#include "tst_list_filters.moc"
