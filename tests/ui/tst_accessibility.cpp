/*
 * Asks Qt's accessibility interfaces about live widgets and compares their role, name and state
 * with what is on screen. For each test function, init registers a scripted form and a list named
 * Cards and opens a new window; cleanup closes it and empties the registry. The tests push a page,
 * wait until it is laid out or loaded, and take the widgets from it. Actions are run through the
 * same interfaces, and their effect is read back from the form's controls or the page on top.
 */
#include "UiTestSupport.h"
#include "controls/BoolControl.h"
#include "controls/ItemsDropDown.h"
#include "controls/PickerCell.h"
#include "controls/TinyButton.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "generator/Field.h"
#include "shell/GenListPage.h"
#include "shell/SideMenu.h"
#include "shell/TitleBar.h"

#include <QAccessible>
#include <QComboBox>
#include <QtTest>

// What a screen reader learns of the controls we paint ourselves: a role and the name a person
// reads on screen (label or caption), the state of a tick, and a press that acts as a click.
namespace {
// A list with a single card of two texts, from which the expected name of the card is joined:
// "Atelier Nord" and "Brussels" become "Atelier Nord, Brussels".
class Cards : public GenListForm {
public:
    Cards() : GenListForm(QStringLiteral("Cards")) {}
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls, QString, std::optional<GenListCursor> after,
                                                qint64, QString) override {
        QList<GenCard> cards;
        // A request with a cursor asks for what follows the first page. It gets no cards, so the
        // count stays at the one card the list test waits for.
        if (!after)
            cards << GenCard({GenCardColumn::variableWidth({GenControl::text(QStringLiteral("Atelier Nord")),
                                                            GenControl::text(QStringLiteral("Brussels"))},
                                                           100)},
                             7);
        co_return cards;
    }
    QCoro::Task<QString> genListGetTitle(qint64, QString) override { co_return QStringLiteral("Cards"); }
};

// Null for a null widget, so a control that is not found fails its check by name instead of
// crashing. Qt keeps the interface; the caller must not delete it.
QAccessibleInterface *describe(QWidget *widget) {
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// Gives the Send button a function to hold; the tests read the button's role and name and do not
// press it.
QCoro::Task<GenAnswer> nothing(GenControls, ScreenContext) {
    co_return GenAnswer{};
}
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedForm> m_form;
    // Closed in cleanup before the registry is emptied, so its pages are gone while their
    // definitions are still registered.
    std::unique_ptr<MainPage> m_window;

private slots:
    void init() {
        // The registry is shared by the whole program, so definitions left from earlier are
        // dropped first.
        GenListForm::clearRegisteredAll();
        m_form = std::make_shared<ScriptedForm>(QStringLiteral("Described"));
        // Runs at each request for controls and builds new ones, so the tick toggled in one test
        // does not carry over into another form.
        m_form->makeControls = [] {
            auto choices =
                GenControl::dropdown(GenDropdownItems{{"a", "Alpha"}, {"b", "Beta"}},
                                     QStringLiteral("choices"), QStringLiteral("a"), QStringLiteral("Plan"));
            // Shows the choices as buttons rather than as a closed list; the test below finds one
            // of them as a TinyButton.
            choices->showButtons = true;
            auto linked = GenControl::dropdown(std::nullopt, QStringLiteral("linked"), QVariant(),
                                               QStringLiteral("Reseller"));
            // This dropdown has no items of its own and names the Cards list instead, which makes
            // it the linked record of the table below.
            linked->childTableName = QStringLiteral("Cards");
            return GenControls{
                GenControl::textField(QStringLiteral("name"), QString(), QStringLiteral("Name")),
                GenControl::checkBox(QStringLiteral("paid"), true, QStringLiteral("Paid")),
                GenControl::switchBox(QStringLiteral("active"), false, QStringLiteral("Active")),
                GenControl::dropdown(GenDropdownItems{{"nl", "Dutch"}, {"fr", "French"}},
                                     QStringLiteral("language"), QStringLiteral("nl"),
                                     QStringLiteral("Language")),
                choices,
                linked,
                GenControl::dateTimePicker(QStringLiteral("from"), QDateTime(), QStringLiteral("Valid from")),
                GenControl::buttonFunction(QStringLiteral("Send"), &nothing,
                                           {.fieldName = QStringLiteral("send")}),
            };
        };
        GenListForm::registerForm(m_form);
        GenListForm::registerForm(std::make_shared<Cards>());
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(1000, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() {
        m_window.reset();
        GenListForm::clearRegisteredAll();
    }

    void formControlsHaveARoleAndTheirLabel() {
        uitest::pushForm(*m_window, m_form->name, 3);
        QVERIFY(uitest::waitForForm(*m_window));
        GenFormPage *form = uitest::topForm(*m_window);
        // Looks up the part of a check box or switch that shows the tick, as that widget carries
        // the role and state, not the view around it. Null when the field is missing or of another
        // kind.
        const auto indicator = [form](const char *field) {
            auto *view = qobject_cast<BoolControl *>(uitest::viewOf(form, QString::fromLatin1(field)));
            return view ? static_cast<QWidget *>(view->indicator()) : nullptr;
        };
        // The buttons of the dropdown are no fields of their own, so the one wanted is known by
        // the end of its formFieldName. Its spoken name holds key and text: the item {"b", "Beta"}
        // is expected as "b - Beta".
        TinyButton *beta = nullptr;
        for (TinyButton *button : form->findChildren<TinyButton *>())
            if (button->formFieldName().endsWith(QLatin1String("Beta")))
                beta = button;
        // The widgets are looked up while this table is built, so the form has to be laid out by
        // now. A switch is expected to answer as a check box, and a dropdown made of buttons as
        // separate buttons.
        const struct {
            const char *what;
            QWidget *widget;
            QAccessible::Role role;
            QString name;
        } expected[] = {
            {"text field", uitest::fieldEditor(form, "name"), QAccessible::EditableText, "Name"},
            {"check box", indicator("paid"), QAccessible::CheckBox, "Paid"},
            {"switch", indicator("active"), QAccessible::CheckBox, "Active"},
            {"dropdown", uitest::viewOf(form, "language")->findChild<QComboBox *>(), QAccessible::ComboBox,
             "Language"},
            {"dropdown of buttons", beta, QAccessible::Button, "b - Beta"},
            {"linked record", uitest::viewOf(form, "linked"), QAccessible::ComboBox, "Reseller"},
            {"date field", uitest::viewOf(form, "from")->findChild<PickerCell *>(), QAccessible::ComboBox,
             "Valid from"},
            {"button", uitest::viewOf(form, "send"), QAccessible::Button, "Send"},
            {"back arrow", form->titleBar()->action(QStringLiteral("backArrow")), QAccessible::Button,
             "Back"},
            {"save action", form->titleBar()->action(QStringLiteral("actionSave")), QAccessible::Button,
             "Save"},
        };
        for (const auto &control : expected) {
            QAccessibleInterface *described = describe(control.widget);
            // Stops at a missing widget or interface and prints which row it was, before the
            // pointer is used.
            QVERIFY2(described, control.what);
            QCOMPARE(described->role(), control.role);
            QCOMPARE(described->text(QAccessible::Name), control.name);
        }
        // A tick is told, and toggled by the press action as by a click.
        QAccessibleInterface *paid = describe(indicator("paid"));
        // The field starts as true in makeControls, so one toggle has to give false.
        QVERIFY(paid->state().checkable);
        QVERIFY(paid->state().checked);
        paid->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // Asks anew, so the state compared is the one after the action.
        QVERIFY(!describe(indicator("paid"))->state().checked);
        // The value held by the form must have changed too, not just the tick on screen.
        QCOMPARE(Field::booleanGet(form->controls(), FlagKey{"paid"}), false);
    }

    void cardsAndSideMenuEntriesAreNamedAfterTheirTexts() {
        GenListArguments arguments;
        arguments.tableName = QStringLiteral("Cards");
        m_window->navigator()->push({kRouteGenList, arguments});
        GenListPage *page = nullptr;
        // page is assigned again at each try, as the list is not on top at once and its card
        // arrives later. When the check passes, page points to the loaded list used below.
        QTRY_VERIFY((page = qobject_cast<GenListPage *>(m_window->navigator()->top())) && page->list() &&
                    page->list()->cardViews().size() == 1);
        QAccessibleInterface *card = describe(page->list()->cardViews().first());
        QCOMPARE(card->role(), QAccessible::ListItem);
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Atelier Nord, Brussels"));
        // Pressing it opens the record, as a tap does.
        card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // topForm is null while the list is still on top, so this passes once the press has
        // brought up a form.
        QTRY_VERIFY(uitest::topForm(*m_window));

        auto *menu = m_window->findChild<SideMenu *>();
        QVERIFY(menu);
        // The entries are looked up after the menu has loaded; before that, entry could miss one
        // that is still to come.
        QTRY_VERIFY(menu->isLoaded());
        QWidget *users = menu->entry(QStringLiteral("Users"));
        QVERIFY(users);
        QCOMPARE(describe(users)->role(), QAccessible::MenuItem);
        QCOMPARE(describe(users)->text(QAccessible::Name), QStringLiteral("Users"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
