#include "UiTestSupport.h"
#include "controls/Button.h"
#include "controls/SearchInput.h"
#include "form/SearchList.h"
#include "generator/Field.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

namespace {
QCoro::Task<GenAnswer> answerNothing() {
    co_return GenAnswer{};
}

// A form with one searched list of `count` switches "Item 00", "Item 01", …; a switch turned
// notes its item in `turned`.
struct ItemsForm {
    std::shared_ptr<ScriptedForm> form = std::make_shared<ScriptedForm>(QStringLiteral("Items"));
    QStringList turned;
    int asked = 0;

    explicit ItemsForm(int count) {
        form->makeControls = [this, count] {
            return GenControls{GenControl::searchList(
                QStringLiteral("items"), QStringLiteral("Search items"),
                [this, count](const QString &search, qint64 offset, int limit) {
                    ++asked;
                    GenSearchPage page;
                    for (int i = 0; i < count; ++i) {
                        const QString name = QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0'));
                        if (!name.contains(search, Qt::CaseInsensitive))
                            continue;
                        if (page.total++ < offset || page.controls.size() >= limit)
                            continue;
                        GenControlPtr item =
                            Field::booleanControl(false, QStringLiteral("sw_%1").arg(i), name);
                        item->validate = [this, name](GenControls, ScreenContext) {
                            turned << name;
                            return answerNothing();
                        };
                        page.controls << item;
                    }
                    return page;
                })};
        };
        GenListForm::registerForm(form);
    }
};

// The form around the list has taken the list's present height: what a person sees once the
// window has drawn it again.
bool laidOut(const SearchList *list) {
    const QScrollArea *area = nullptr;
    for (const QWidget *up = list; up && !area; up = up->parentWidget())
        area = qobject_cast<const QScrollArea *>(up);
    return area && area->widget()->height() >= area->widget()->sizeHint().height();
}

QStringList captions(const SearchList *list) {
    QStringList shown;
    for (const GenControlPtr &control : list->shown())
        shown << control->label;
    return shown;
}
} // namespace

// A searched list in a form: a page of switches at a time, a search box and "Show more" when there
// are more, and switches that are clicked where they are shown.
class TestSearchList : public QObject {
    Q_OBJECT

    static SearchList *open(MainPage &window) {
        window.resize(900, 900);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        window.navigator()->pushAndRemoveAll({kRouteGenForm, uitest::formArguments(QStringLiteral("Items"))});
        if (!uitest::waitForForm(window))
            return nullptr;
        // The one shown: a view replaced by a rebuild may wait for its deletion, and a page put in
        // the window shows its views at the next turn of the event loop.
        SearchList *shown = nullptr;
        const bool found = QTest::qWaitFor([&] {
            for (SearchList *list :
                 uitest::topForm(window)->findChildren<SearchList *>(QStringLiteral("items")))
                if (list->isVisible())
                    shown = list;
            return shown != nullptr;
        });
        return found ? shown : nullptr;
    }

private slots:
    void cleanup() { GenListForm::clearRegisteredAll(); }

    void pagesSearchesAndShowsMore() {
        ItemsForm items(45);
        MainPage window(InitAppData{QStringLiteral("/")});
        SearchList *list = open(window);
        QVERIFY(list);
        QCOMPARE(list->shown().size(), SearchList::kPageSize);
        QVERIFY(uitest::fieldEditor(list, QStringLiteral("sw_19")));
        QVERIFY(!uitest::fieldEditor(list, QStringLiteral("sw_20")));
        QVERIFY(list->searchInput());
        QVERIFY(uitest::click(list->moreButton()));
        QTRY_COMPARE(list->shown().size(), 40);
        QTRY_VERIFY(laidOut(list)); // the button moved down with the page added above it
        QVERIFY(uitest::click(list->moreButton()));
        QTRY_COMPARE(list->shown().size(), 45);
        QTRY_VERIFY(!list->moreButton()->isVisible());

        QVERIFY(uitest::click(list->searchInput()->editor()));
        uitest::typeText(list, QStringLiteral("4"));
        QTRY_COMPARE(captions(list), QStringList({"Item 04", "Item 14", "Item 24", "Item 34", "Item 40",
                                                  "Item 41", "Item 42", "Item 43", "Item 44"}));
        QVERIFY(!list->moreButton()->isVisible());
        uitest::typeText(list, QStringLiteral("x"));
        QTRY_VERIFY(list->shown().isEmpty());
        QVERIFY(list->nothingText()->isVisible());
        QVERIFY(uitest::click(list->searchInput()->editor()));
        uitest::pressKey(list, Qt::Key_A, Qt::ControlModifier);
        uitest::pressKey(list, Qt::Key_Delete);
        QTRY_COMPARE(list->shown().size(), SearchList::kPageSize);
    }

    // One page holds them all: no search box, no "Show more"; a click on a switch where it is shown
    // turns it and runs its callback.
    void fewItemsAndAClickedSwitch() {
        ItemsForm items(3);
        MainPage window(InitAppData{QStringLiteral("/")});
        SearchList *list = open(window);
        QVERIFY(list);
        QCOMPARE(captions(list), QStringList({"Item 00", "Item 01", "Item 02"}));
        QVERIFY(!list->searchInput());
        QVERIFY(!list->moreButton()->isVisible());
        QCOMPARE(items.asked, 1);
        QVERIFY(uitest::click(uitest::fieldEditor(list, QStringLiteral("sw_1"))));
        QTRY_COMPARE(items.turned, QStringList{"Item 01"});
        QCOMPARE(list->shown().at(1)->value, QVariant(true));
    }
};

QTEST_MAIN(TestSearchList)
#include "tst_searchlist.moc"
