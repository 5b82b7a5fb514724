/*
 * Puts one dropdown at a time on a scripted form and checks that choosing something changes both
 * the control's value and what its view shows. Items are chosen by typing, from the open list or
 * by a button; a linked record is chosen on a list page that opens over the form and closes again.
 * Each test keeps the control it passes to openForm() and reads the value from it afterwards. The
 * clock is fixed before every test and moved by hand, so type-ahead timing does not depend on the
 * speed of the machine.
 */
#include "CountedCards.h"
#include "UiTestSupport.h"
#include "base/Clock.h"
#include "base/DateTime.h"
#include "controls/DropDownButtons.h"
#include "controls/ItemsDropDown.h"
#include "controls/LinkedRecordDropDown.h"
#include "controls/TinyButton.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "look/BorderDecorator.h"
#include "shell/GenListPage.h"
#include "shell/TitleBar.h"

#include <QComboBox>
#include <QtTest>

// The three dropdowns on a form: items with type-ahead, a row of buttons, and a linked record
// picked from another definition's list.
namespace {
// Two items start with A by code and by name and one with B, the least that lets a repeated key
// move on and wrap around.
const GenDropdownItems kItems{{"A1", "Alpha"}, {"A2", "Apple"}, {"B1", "Beta"}};

// Records "Record 0".."Record 4" with ids 100..104, listed and displayed by name.
class Records : public GenListForm {
public:
    Records() : GenListForm(QStringLiteral("Records")) {}
    // Starts after the cursor, so a further page does not repeat cards, and gives card i the id
    // 100 + i. The text arguments are ignored: all five cards come back even when the picker opens
    // with a search text.
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls, QString, std::optional<GenListCursor> after,
                                                qint64, QString) override {
        QList<GenCard> cards;
        for (int i = CountedCards::firstIndex(after); i < 5; ++i)
            cards << CountedCards::at(
                GenCard({GenCardColumn::variableWidth(
                            {GenControl::text(QStringLiteral("Record %1").arg(i),
                                              {.fieldName = QStringLiteral("cardTitle")})},
                            100)},
                        100 + i),
                i);
        co_return cards;
    }
    // Id 101 reads "R101 - Record 1"; the part before the dash is the code that the picker takes
    // as its search text.
    QCoro::Task<QString> genGetDropdownDisplay(qint64 id) override {
        co_return QStringLiteral("R%1 - Record %2").arg(id).arg(id - 100);
    }
};
} // namespace

class TestDropdown : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedForm> m_form;
    std::unique_ptr<MainPage> m_window;

    // Gives null when the form does not come, so callers check it before looking for a view. The
    // lambda holds its own copy of the list, since the form asks again when it rebuilds its views.
    GenFormPage *openForm(const GenControls &controls) {
        m_form->makeControls = [controls] { return controls; };
        uitest::pushForm(*m_window, m_form->name);
        return uitest::waitForForm(*m_window) ? uitest::topForm(*m_window) : nullptr;
    }

private slots:
    void init() {
        GenListForm::clearRegisteredAll();
        m_form = std::make_shared<ScriptedForm>(QStringLiteral("Scripted"));
        GenListForm::registerForm(m_form);
        // The linked record's list is found through the registry by name, so this definition must
        // be registered next to the form itself.
        GenListForm::registerForm(std::make_shared<Records>());
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Holds time still; from here it moves when a test advances it.
        Clock::setFixed(DateTime::fromIsoString(QStringLiteral("2025-03-01T10:00:00.000")));
    }
    void cleanup() {
        // The window is closed while the fixed clock and the registered forms are still in place;
        // both are global and are then put back for the next test.
        m_window.reset();
        Clock::reset();
        GenListForm::clearRegisteredAll();
    }

    void typeAheadPicksTheItem_data() {
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("keys"); // "." waits past the one-second window
        QTest::addColumn<QString>("code");
        // Typing the same letter again within the window moves to the next match and wraps after
        // the last: "a" gives A1, "aa" A2, "aaa" A1 again.
        QTest::newRow("first starting with A") << int(GenDropdownDisplay::codeAndName) << "a"
                                               << "A1";
        QTest::newRow("again: the next one") << int(GenDropdownDisplay::codeAndName) << "aa"
                                             << "A2";
        QTest::newRow("third time: back to the first") << int(GenDropdownDisplay::codeAndName) << "aaa"
                                                       << "A1";
        QTest::newRow("after a pause: the first again") << int(GenDropdownDisplay::codeAndName) << "aa.a"
                                                        << "A1";
        QTest::newRow("by name") << int(GenDropdownDisplay::name) << "b"
                                 << "B1";
        // With codes shown, the key is matched against the code, so "B" finds B1; in the row
        // above, a lower-case "b" finds the same item by its name Beta.
        QTest::newRow("digits and upper case") << int(GenDropdownDisplay::code) << "B"
                                               << "B1";
        // A key without a match leaves the value as it was, here empty.
        QTest::newRow("nothing starts so") << int(GenDropdownDisplay::name) << "z"
                                           << "";
    }

    void typeAheadPicksTheItem() {
        QFETCH(int, shown);
        const auto display = GenDropdownDisplay(shown);
        QFETCH(QString, keys);
        QFETCH(QString, code);
        auto control =
            GenControl::dropdown(kItems, QStringLiteral("item"), QString(), QStringLiteral("Item"),
                                 {.dropdownDisplayControl = display, .dropdownDisplayList = display});
        QVERIFY(openForm({control}));
        auto *view = qobject_cast<ItemsDropDown *>(uitest::viewOf(m_window.get(), QStringLiteral("item")));
        QVERIFY(view);
        view->box()->setFocus(Qt::OtherFocusReason);
        for (QChar key : keys) {
            // The dot is not typed but moves the clock. In "aa.a" the last key comes 100 + 1100 +
            // 100 ms after the second, which is 1.3 seconds and past the window, so the search
            // starts over at A1.
            if (key == QLatin1Char('.'))
                Clock::advanceUsecs(1'100'000);
            else
                QTest::keyClick(view->box(), key.toLatin1());
            // Keys follow each other 100 ms apart, well within the window, so "aaa" counts as one
            // run.
            Clock::advanceUsecs(100'000);
        }
        // The form's value and the view's own idea of the choice are checked separately, since one
        // could change without the other.
        QCOMPARE(control->value.toString(), code);
        QCOMPARE(view->currentCode(), code);
    }

    void aStoredCodeNotAmongTheItemsShowsQuestionMarks() {
        auto control = GenControl::dropdown(kItems, QStringLiteral("item"), QStringLiteral("Z9"),
                                            QStringLiteral("Item"));
        QVERIFY(openForm({control}));
        auto *view = qobject_cast<ItemsDropDown *>(uitest::viewOf(m_window.get(), QStringLiteral("item")));
        QVERIFY(view);
        // A code without an item is kept and marked, not dropped: showing the form must not change
        // the stored value, which the next line checks.
        QCOMPARE(view->shownText(), QStringLiteral("Z9 - ???"));
        QCOMPARE(control->value.toString(), QStringLiteral("Z9"));
        QVERIFY(uitest::pickDropdownItem(view->box(), QStringLiteral("A2 - Apple")));
        QCOMPARE(control->value.toString(), QStringLiteral("A2"));
        QCOMPARE(view->shownText(), QStringLiteral("A2 - Apple"));
    }

    void aRowOfButtonsSelectsTheClickedItem() {
        auto control =
            GenControl::dropdown(kItems, QStringLiteral("item"), QStringLiteral("A1"), QStringLiteral("Item"),
                                 {.dropdownDisplayControl = GenDropdownDisplay::name});
        // Set before the form opens, because the kind of view is chosen when the form is built.
        control->showButtons = true;
        QVERIFY(openForm({control}));
        auto *view = qobject_cast<DropDownButtons *>(uitest::viewOf(m_window.get(), QStringLiteral("item")));
        QVERIFY(view);
        QCOMPARE(view->buttons().size(), 3);
        // Buttons follow the order of the items: index 0 is A1 and index 2 is B1. Selecting one
        // must release the other.
        QVERIFY(view->buttons().at(0)->isSelected());
        QVERIFY(uitest::click(view->buttons().at(2)));
        QCOMPARE(control->value.toString(), QStringLiteral("B1"));
        QVERIFY(view->buttons().at(2)->isSelected());
        QVERIFY(!view->buttons().at(0)->isSelected());
    }

    void aLinkedRecordIsPickedFromItsList_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<QString>("shown");
        // Tapping the card at index 3 chooses id 100 + 3 = 103, clearing stores 0 and shows
        // nothing, and a read-only control keeps 101.
        QTest::newRow("a card tapped") << "tap" << qint64(103) << "R103 - Record 3";
        QTest::newRow("the picker's clear action") << "clear" << qint64(0) << "";
        QTest::newRow("read-only ignores the tap") << "readOnly" << qint64(101) << "R101 - Record 1";
    }

    void aLinkedRecordIsPickedFromItsList() {
        QFETCH(QString, how);
        QFETCH(qint64, chosen);
        QFETCH(QString, shown);
        // No items are given; childTableName names the definition whose list offers the records.
        auto control = GenControl::dropdown(std::nullopt, QStringLiteral("recordId"), QVariant(qint64(101)),
                                            QStringLiteral("Record"));
        control->childTableName = QStringLiteral("Records");
        control->isReadOnly = how == QLatin1String("readOnly");
        GenFormPage *form = openForm({control});
        QVERIFY(form);
        auto *view = qobject_cast<LinkedRecordDropDown *>(uitest::viewOf(form, QStringLiteral("recordId")));
        QVERIFY(view);
        // The display text comes from a coroutine and may arrive after the form, so it is waited
        // for.
        QTRY_COMPARE(view->displayText(), QStringLiteral("R101 - Record 1"));
        QVERIFY(uitest::click(view->decorator()));
        if (control->isReadOnly) {
            // Click and Space are both tried on a read-only control, and the short wait gives a
            // list page time to appear before the form is checked to be still on top.
            view->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(view, Qt::Key_Space);
            QTest::qWait(50);
            QCOMPARE(m_window->navigator()->top(), form);
            QCOMPARE(control->value.toLongLong(), chosen);
            return;
        }
        GenListPage *list = nullptr;
        // The assignment is part of the retried condition, so the top page is read anew each time
        // until it is a list page with all five cards.
        QTRY_VERIFY((list = qobject_cast<GenListPage *>(m_window->navigator()->top())) && list->list() &&
                    list->list()->cardViews().size() == 5);
        // The picker opens filtered on the current choice's code.
        QCOMPARE(list->list()->searchText(), QStringLiteral("R101"));
        if (how == QLatin1String("clear"))
            QVERIFY(uitest::click(list->titleBar()->action(QStringLiteral("actionClear"))));
        else
            QVERIFY(uitest::click(list->list()->cardViews().at(3)));
        // Choosing closes the picker and uncovers the form. The view found earlier is not used
        // past this point, as the form may have replaced it.
        QTRY_COMPARE(m_window->navigator()->top(), form);
        QTRY_COMPARE(control->value.toLongLong(), chosen);
        // Back on the form, which rebuilt its views.
        QTRY_COMPARE(qobject_cast<LinkedRecordDropDown *>(uitest::viewOf(form, QStringLiteral("recordId")))
                         ->displayText(),
                     shown);
    }
};

QTEST_MAIN(TestDropdown)
#include "tst_dropdown.moc"
