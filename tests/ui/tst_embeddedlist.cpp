/*
 * Checks a list placed inside another record's form: which records it asks for, and what happens
 * when one is added from it. The embedded list shows the children of the form's record, and its
 * add button first saves that form, then opens the child's form below the id the save returned.
 * ChildForm keeps its records in memory and notes the parent it is asked for, so a test can see
 * what reached it. Forms are registered globally, so each window test registers its own and clears
 * them at the end.
 */
#include "CountedCards.h"
#include "UiTestSupport.h"
#include "form/EmbeddedList.h"
#include "form/GenListWidget.h"
#include "generator/Field.h"
#include "shell/TitleBar.h"

#include <QtTest>

namespace {
// The records below an owner: cards of their names; a save adds the typed name.
class ChildForm : public GenListForm {
public:
    ChildForm() : GenListForm(QStringLiteral("Child")) { hasSearch = false; }

    // Stands in for the stored records: a save appends to it and the next request for cards reads
    // it, which is how an added child becomes visible.
    QStringList names{QStringLiteral("First child")};
    // Starts at -1 to tell "not asked yet" from 0, the id of a record that is not saved.
    qint64 askedParentId = -1;
    QString askedParentTable;
    qint64 savedParentId = -1;

    QCoro::Task<QList<GenCard>> genListGetCards(GenControls, QString, std::optional<GenListCursor> after,
                                                qint64 parentId, QString parentTableName) override {
        askedParentId = parentId;
        askedParentTable = parentTableName;
        QList<GenCard> cards;
        // Goes on from the cursor, and gives the card at index i the id i + 1.
        for (int i = CountedCards::firstIndex(after); i < names.size(); ++i)
            cards << CountedCards::at(
                GenCard({GenCardColumn::variableWidth(
                            {Field::textControl(names[i], QStringLiteral("cardTitle"))}, 100)},
                        i + 1),
                i);
        co_return cards;
    }
    // The one field is called "name", the same key that genFormSave() reads the typed text from.
    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        co_return GenControls{
            GenControl::textField(QStringLiteral("name"), QString(), QStringLiteral("Name"))};
    }
    QCoro::Task<GenResult> genFormSave(GenControls controls, qint64, qint64 parentId) override {
        savedParentId = parentId;
        names << Field::stringGet(controls, TextKey{"name"});
        // The new id is the count after adding: the second name gets 2, the same id its card has
        // in the list.
        co_return GenResult{names.size(), {}};
    }
};
} // namespace

// A list inside a form: the records of the owner's record, and a record added from it through the
// child's own form, after which the list shows it.
class TestEmbeddedList : public QObject {
    Q_OBJECT

    // The owner's form of that record, shown alone in the window; null when it did not come.
    static GenFormPage *openOwner(MainPage &window, qint64 objectId) {
        window.resize(900, 900);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        // The owner's form becomes the sole page, so the page counts in the tests read as 1 for
        // the owner alone and 2 with a child's form on top.
        window.navigator()->pushAndRemoveAll(
            {kRouteGenForm, uitest::formArguments(QStringLiteral("Owner"), objectId)});
        return uitest::waitForForm(window) ? uitest::topForm(window) : nullptr;
    }

private slots:
    void listArguments_data() {
        QTest::addColumn<qint64>("controlParent");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("parentTable");
        QTest::addColumn<qint64>("parentId");
        QTest::newRow("below the form's record") << qint64(0) << "Owner"
                                                 << "Owner" << qint64(7);
        // A parent set on the control wins over the form's record. Its table depends on the id: 42
        // is not the form's record 7, so the table is the form's own parent, Company; in the next
        // row 7 is that record, so it is Owner. With 0 the form's record itself is the parent.
        QTest::newRow("own parent") << qint64(42) << "Child"
                                    << "Company" << qint64(42);
        QTest::newRow("own parent is the record") << qint64(7) << "Child"
                                                  << "Owner" << qint64(7);
    }
    void listArguments() {
        QFETCH(qint64, controlParent);
        GenControl control(GenControlType::genList, {.childTableName = QStringLiteral("Child")});
        control.parentId = controlParent;
        GenFormArguments form;
        form.tableName = QStringLiteral("Owner");
        form.parentTableName = QStringLiteral("Company");
        form.objectId = 7;
        // A static function of the control and the form's arguments, so no window or registered
        // form is needed.
        const GenListArguments arguments = EmbeddedList::listArguments(control, form);
        // QTEST fetches the expected value from the named column of the data row and compares with
        // it.
        QTEST(arguments.tableName, "table");
        QTEST(arguments.parentTableName, "parentTable");
        QTEST(arguments.parentId, "parentId");
        QVERIFY(!arguments.isSelect);
    }

    // Adding below a form's record saves the form first (a new record gets its id there); a save that
    // fails opens nothing.
    void addingSavesTheOwnerFirst_data() {
        QTest::addColumn<qint64>("savedAs");
        QTest::newRow("saved") << qint64(31);
        QTest::newRow("refused") << qint64(0);
    }
    // Opens the owner's form for a new record, presses the list's add button and follows both
    // outcomes of the save. An answer of 0 stands for a refused save, any other value for the id
    // given.
    void addingSavesTheOwnerFirst() {
        QFETCH(qint64, savedAs);
        auto child = std::make_shared<ChildForm>();
        GenListForm::registerForm(child);
        auto owner = std::make_shared<ScriptedForm>(QStringLiteral("Owner"));
        owner->saveAnswer = savedAs;
        owner->failure = QStringLiteral("A title is needed");
        owner->makeControls = [] {
            return GenControls{
                GenControl::make(GenControlType::genList, {.childTableName = QStringLiteral("Child"),
                                                           .fieldName = QStringLiteral("children")})};
        };
        GenListForm::registerForm(owner);
        MainPage window(InitAppData{QStringLiteral("/")});
        // Object id 0 opens the form for a record that does not exist yet.
        GenFormPage *form = openOwner(window, 0);
        QVERIFY(form);
        auto *embedded = form->findChild<EmbeddedList *>(QStringLiteral("children"));
        QVERIFY(embedded);
        // The list fills itself after the form is shown, so the button is pressed once that first
        // load is over.
        QTRY_VERIFY(!embedded->list()->isLoading());
        QVERIFY(uitest::click(embedded->list()->addButton()));
        QTRY_COMPARE(owner->saveCalls, 1);
        // When refused, the reason appears in a dialog and the owner's form stays the single page.
        if (savedAs == 0) {
            QVERIFY(uitest::waitForDialog(&window));
            QCOMPARE(window.navigator()->pages().size(), 1);
        } else {
            QTRY_COMPARE(window.navigator()->pages().size(), 2);
            QCOMPARE(form->arguments()->objectId, savedAs); // the owner form now edits its new record
            QVERIFY(uitest::waitForForm(window));
            GenFormPage *added = uitest::topForm(window);
            QCOMPARE(added->arguments()->tableName, QStringLiteral("Child"));
            // The child's form gets 31, the id from the save, and not the 0 that the owner's form
            // was opened with.
            QCOMPARE(added->arguments()->parentId, savedAs);
        }
        // Empties the registry, so the next data row or test starts with its own definitions.
        GenListForm::clearRegisteredAll();
    }

    // Follows the whole way round: the list shows one child, the add button opens the child's
    // form, a name is typed and saved, and the list then shows both.
    void addsThroughItsOwnerForm() {
        auto child = std::make_shared<ChildForm>();
        GenListForm::registerForm(child);
        auto owner = std::make_shared<ScriptedForm>(QStringLiteral("Owner"));
        owner->saveAnswer = 7; // the form's record, saved again before a child is added
        owner->makeControls = [] {
            return GenControls{
                GenControl::textField(QStringLiteral("title"), QStringLiteral("Owner"),
                                      QStringLiteral("Title")),
                GenControl::make(GenControlType::genList, {.childTableName = QStringLiteral("Child"),
                                                           .fieldName = QStringLiteral("children")})};
        };
        GenListForm::registerForm(owner);
        MainPage window(InitAppData{QStringLiteral("/")});
        GenFormPage *form = openOwner(window, 7);
        QVERIFY(form);
        auto *embedded = form->findChild<EmbeddedList *>(QStringLiteral("children"));
        QVERIFY(embedded);
        QCOMPARE(embedded->height(), EmbeddedList::kHeight);
        // Cards come from a coroutine, so the titles are waited for; once they match, the parent
        // noted by ChildForm is known to be set.
        QTRY_COMPARE(uitest::cardTitles(embedded), QStringList{"First child"});
        // The control names no parent, so the id asked for is that of the owner's record.
        QCOMPARE(child->askedParentId, 7);

        QVERIFY(uitest::click(embedded->list()->addButton()));
        QTRY_COMPARE(window.navigator()->pages().size(), 2);
        QVERIFY(uitest::waitForForm(window));
        GenFormPage *added = uitest::topForm(window);
        QCOMPARE(added->arguments()->tableName, QStringLiteral("Child"));
        QVERIFY(uitest::typeInto(added, QStringLiteral("name"), QStringLiteral("Second child")));
        // Saving calls genFormSave(), which appends the name, and then closes the child's form;
        // the page count falls back to 1.
        QVERIFY(uitest::click(added->titleBar()->action(QStringLiteral("actionSave"))));
        QTRY_COMPARE(window.navigator()->pages().size(), 1);
        // The owner's form may lay its controls out again on its return: the list shown is asked.
        const auto shownTitles = [form] {
            // Hidden lists left from an earlier layout are passed over. When none is visible yet
            // the result is empty, which does not match, so the retry below goes on.
            for (EmbeddedList *list : form->findChildren<EmbeddedList *>(QStringLiteral("children")))
                if (list->isVisible())
                    return uitest::cardTitles(list);
            return QStringList();
        };
        QTRY_COMPARE(shownTitles(), QStringList({"First child", "Second child"}));
        GenListForm::clearRegisteredAll();
    }
};

QTEST_MAIN(TestEmbeddedList)
#include "tst_embeddedlist.moc"
