/*
 * Sends keys to a real main window and checks what the page on top does with them: leave, close a
 * menu or dialog, save, press a button, search or reload. init() gives every test a new form, list
 * and window, so nothing carries over. Tests mostly open a page through openList() or openForm(),
 * which wait until it is ready, then press the key and poll the navigator's top page or the
 * counters, since the reaction may need the event loop.
 */
#include "CountedCards.h"
#include "UiTestSupport.h"
#include "controls/SearchInput.h"
#include "form/GenListWidget.h"
#include "shell/AppScaffold.h"
#include "shell/GenListPage.h"
#include "shell/TitleBar.h"

#include <QLineEdit>
#include <QtTest>

// The keys of the window as a person uses them, pressed through the window: Escape, Enter,
// Ctrl+S, Ctrl+F and "/", F5.
namespace {
// Twenty records and their request count.
class KeyList : public GenListForm {
public:
    KeyList() : GenListForm(QStringLiteral("KeyList")) {}
    int requests = 0;
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls, QString, std::optional<GenListCursor> after,
                                                qint64, QString) override {
        ++requests;
        QList<GenCard> cards;
        // The start comes from the cursor and the end is capped at 20: offset 0 yields cards 0 to
        // 19, offset 20 yields an empty page.
        const int offset = CountedCards::firstIndex(after);
        for (int i = offset; i < std::min(20, offset + 20); ++i)
            cards << CountedCards::at(GenCard({GenCardColumn::variableWidth(
                                                  {GenControl::text(QStringLiteral("Card %1").arg(i))}, 100)},
                                              100 + i),
                                      i);
        co_return cards;
    }
    QCoro::Task<QString> genListGetTitle(qint64, QString) override { co_return QStringLiteral("Keys"); }
};

QCoro::Task<GenAnswer> noAnswer(GenControls, ScreenContext) {
    co_return GenAnswer{};
}
} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedForm> m_form;
    std::shared_ptr<KeyList> m_list;
    std::unique_ptr<MainPage> m_window;
    // The same test object serves all tests and data rows, so init() has to set this back to zero.
    int m_buttonPresses = 0;

    Page *top() const { return m_window->navigator()->top(); }

    // Replaces tableName with the test list's name, whatever the caller passed. The page is looked
    // up again at every poll, and a time-out returns nullptr, which callers check with QVERIFY.
    GenListPage *openList(GenListArguments arguments = {}) {
        arguments.tableName = m_list->name;
        m_window->navigator()->push({kRouteGenList, arguments});
        GenListPage *page = nullptr;
        const bool loaded = QTest::qWaitFor([&] {
            page = qobject_cast<GenListPage *>(top());
            // A list might also report that it is not loading before its first load begins, so one
            // counted request is required as well.
            return page && page->list() && !page->list()->isLoading() && m_list->requests > 0;
        });
        return loaded ? page : nullptr;
    }

    GenFormPage *openForm() {
        uitest::pushForm(*m_window, m_form->name, 5);
        return uitest::waitForForm(*m_window) ? uitest::topForm(*m_window) : nullptr;
    }

    // The lambda is a plain function that counts at once and passes on the task of noAnswer().
    // Were it a coroutine itself, using this after a suspension would need the lambda object to be
    // still alive.
    GenControlPtr countingButton(const QString &name) {
        return GenControl::buttonFunction(name,
                                          [this](GenControls, ScreenContext) {
                                              ++m_buttonPresses;
                                              return noAnswer({}, {});
                                          },
                                          {.fieldName = name});
    }

private slots:
    // Qt Test runs this before every test function and again before every data row. Both forms are
    // registered before the window exists, and the tests then open them by name.
    void init() {
        GenListForm::clearRegisteredAll();
        m_form = std::make_shared<ScriptedForm>(QStringLiteral("KeyForm"));
        m_form->saveAnswer = 5;
        m_form->makeControls = [] {
            return GenControls{GenControl::textField(QStringLiteral("name"), QStringLiteral("Atelier"),
                                                     QStringLiteral("Name"))};
        };
        m_list = std::make_shared<KeyList>();
        GenListForm::registerForm(m_form);
        GenListForm::registerForm(m_list);
        m_buttonPresses = 0;
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(1000, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() {
        // The window goes first, so that no page is left when the forms are unregistered.
        m_window.reset();
        GenListForm::clearRegisteredAll();
    }

    // Escape does what the back arrow does; over an open side menu it closes the menu first.
    void escapeClosesThePageOrTheSideMenu() {
        GenListPage *page = openList();
        QVERIFY(page);
        QTRY_VERIFY(page->titleBar() && page->titleBar()->inputs().canPop);
        page->scaffold()->openDrawer();
        QVERIFY(page->scaffold()->isDrawerOpen());
        uitest::pressKey(m_window.get(), Qt::Key_Escape);
        QVERIFY(!page->scaffold()->isDrawerOpen());
        QCOMPARE(top(), page);
        uitest::pressKey(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(top() != page);
        // The first page has nowhere to go back to.
        Page *first = top();
        uitest::pressKey(m_window.get(), Qt::Key_Escape);
        // Nothing should change here, so there is no condition to poll; the pause gives a wrong
        // pop time to show.
        QTest::qWait(20);
        QCOMPARE(top(), first);
    }

    // A picker closed with Escape hands nothing back, as its back arrow: the choice stays.
    void escapeClosesAPickerWithoutAChoice() {
        auto control = GenControl::dropdown(std::nullopt, QStringLiteral("recordId"), QVariant(),
                                            QStringLiteral("Record"));
        control->childTableName = m_list->name;
        GenListArguments arguments;
        arguments.isSelect = true;
        arguments.selectControl = control;
        arguments.tableName = m_list->name;
        // No value means the picker has not returned yet; a value holding an invalid QVariant
        // means it closed without a choice.
        std::optional<QVariant> result;
        // The address is a parameter because a coroutine copies its parameters into its frame, but
        // not a lambda's captures. It is written when the picker returns, so result must still
        // exist then.
        const auto keep = [](std::optional<QVariant> *into, QCoro::Task<QVariant> task) -> QCoro::Task<> {
            *into = co_await std::move(task);
        };
        auto waiting = keep(&result, m_window->navigator()->push({kRouteGenList, arguments}));
        QTRY_VERIFY(qobject_cast<GenListPage *>(top()));
        uitest::pressKey(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY(result.has_value());
        QVERIFY(!result->isValid());
    }

    // Changes not saved are not dropped by a stray Escape: it asks, and its own Escape is CANCEL.
    void escapeOnAChangedFormAsksFirst() {
        GenFormPage *form = openForm();
        QVERIFY(form);
        QVERIFY(uitest::typeInto(form, QStringLiteral("name"), QStringLiteral(" Nord")));
        uitest::pressKey(form, Qt::Key_Escape);
        // QPointer turns null when the dialog is destroyed, so waiting for !question waits until
        // it is really gone.
        QPointer<MessageDialog> question = uitest::waitForDialog(m_window.get());
        QVERIFY(question);
        uitest::pressKey(question, Qt::Key_Escape);
        QTRY_VERIFY(!question);
        QCOMPARE(top(), form);
        // The window manager gives the window back its focus; the offscreen platform has none.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        uitest::pressKey(form, Qt::Key_Escape);
        question = uitest::waitForDialog(m_window.get());
        QVERIFY(question);
        QVERIFY(uitest::click(question->findChild<Button *>(QStringLiteral("btnOk"))));
        QTRY_VERIFY(top() != form);
        QCOMPARE(m_form->saveCalls, 0);
    }

    void escapeOnAnUnchangedFormLeavesIt() {
        GenFormPage *form = openForm();
        QVERIFY(form);
        // The click puts the cursor in the field, so Escape is tried from inside an editor.
        QVERIFY(uitest::click(uitest::fieldEditor(form, QStringLiteral("name"))));
        uitest::pressKey(form, Qt::Key_Escape);
        QTRY_VERIFY(top() != form);
    }

    void ctrlSSavesTheForm() {
        GenFormPage *form = openForm();
        QVERIFY(form);
        QVERIFY(uitest::typeInto(form, QStringLiteral("name"), QStringLiteral(" Sud")));
        uitest::pressKey(form, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(m_form->saveCalls, 1);
        QTRY_VERIFY(top() != form); // saved from the title bar, the form closes
    }

    // Enter in a one-line field presses the form's one action (the login's sign-in), never a save.
    void enterPressesTheDefaultButton_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<int>("presses");
        // A press is expected with exactly one action on a form that cannot save. Two actions
        // leave no clear default, and with canSave Enter must neither press nor save.
        QTest::newRow("one action") << 1 << false << 1;
        QTest::newRow("two actions") << 2 << false << 0;
        QTest::newRow("a form saved from its title bar") << 1 << true << 0;
    }
    void enterPressesTheDefaultButton() {
        QFETCH(int, buttons);
        QFETCH(bool, canSave);
        QFETCH(int, presses);
        m_form->canSave = canSave;
        // Set before openForm(), so the page shows these controls. buttons is captured by value
        // because m_form keeps the function after this call returns.
        m_form->makeControls = [this, buttons] {
            GenControls controls{
                GenControl::textField(QStringLiteral("name"), QString(), QStringLiteral("Name"))};
            for (int i = 0; i < buttons; ++i)
                controls << countingButton(QStringLiteral("action%1").arg(i));
            return controls;
        };
        GenFormPage *form = openForm();
        QVERIFY(form);
        QVERIFY(uitest::typeInto(form, QStringLiteral("name"), QStringLiteral("x")));
        uitest::pressKey(form, Qt::Key_Return);
        // Two of the three rows expect no press, and comparing at once would pass before a late
        // one arrived.
        QTest::qWait(20);
        QCOMPARE(m_buttonPresses, presses);
        QCOMPARE(m_form->saveCalls, 0);
    }

    // Ctrl+F and "/" put the cursor in the list's search; "/" typed in a field stays a character.
    void findKeysGoToTheSearch_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+F") << int(Qt::Key_F) << int(Qt::ControlModifier);
        QTest::newRow("slash") << int(Qt::Key_Slash) << int(Qt::NoModifier);
    }
    void findKeysGoToTheSearch() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        GenListPage *page = openList();
        QVERIFY(page);
        QLineEdit *search = page->list()->searchInput()->editor();
        // Focus is moved away first, or a search that already had it would pass without the key.
        m_window->setFocus();
        QTRY_VERIFY(!search->hasFocus());
        uitest::pressKey(m_window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(search->hasFocus());
        // In the slash row this also shows that the shortcut key itself was not typed, which would
        // give "/a/b".
        uitest::typeText(search, QStringLiteral("a/b"));
        QCOMPARE(search->text(), QStringLiteral("a/b"));
    }

    void f5LoadsTheListAgain() {
        GenListPage *page = openList();
        QVERIFY(page);
        // Both values are read after the first load, so F5 must add exactly one to each.
        const int before = m_list->requests;
        const int key = page->listKey();
        uitest::pressKey(m_window.get(), Qt::Key_F5);
        QTRY_COMPARE(page->listKey(), key + 1);
        QTRY_COMPARE(m_list->requests, before + 1);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
