/*
 * Tests whole form pages in a real main window: a form definition is registered, its page is
 * pushed on the navigator, and the test then clicks, types or runs commands and reads the outcome
 * from the page, the navigator or the scripted definition. Each test starts with a fresh "Sample"
 * definition and a fresh window; changes to its controls or rights are made before the push,
 * because the page is built from them. A test waits for the form before it touches the page. The
 * window's starting page normally stays below, so a page count of 1 after a push means the form
 * has closed.
 */
#include "LogCapture.h"
#include "UiTestSupport.h"
#include "base/Failure.h"
#include "base/TaskWait.h"
#include "controls/ControlView.h"
#include "controls/TextFieldControl.h"
#include "generator/Field.h"
#include "look/AppText.h"
#include "look/BorderDecorator.h"
#include "look/Theme.h"
#include "shell/AppScaffold.h"
#include "shell/TitleBar.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {
QCoro::Task<GenAnswer> answer(QString text) {
    co_return GenAnswer::read(text);
}

// Declared ahead because longForm uses it before its definition.
GenControlPtr functionButton(const QString &name, const QString &reply);

// Thirty fields, in sticks with rows of two, taller than a 500-pixel window; field5 is required.
GenControls longForm() {
    GenControls c;
    for (int n = 1; n <= 30; ++n) {
        // Sticks open at 1, 11 and 21 and close at 10, 20 and 30.
        if (n % 10 == 1)
            Field::beginStick(c);
        // Rows hold the pairs 2-3, 7-8, 12-13 and so on up to 27-28. Each one closes before its
        // stick does, so the begin and finish calls stay properly nested.
        if (n % 5 == 2)
            Field::beginRow(c);
        // Only field5 starts empty; the others hold "v1", "v2" and so on, so a missing value can
        // be reported for that one field alone.
        c << GenControl::textField(QStringLiteral("field%1").arg(n),
                                   n == 5 ? QString() : QStringLiteral("v%1").arg(n),
                                   QStringLiteral("Field %1").arg(n), {.isNotEmpty = n == 5});
        if (n % 5 == 3)
            Field::finishRow(c);
        if (n % 10 == 0)
            Field::finishStick(c);
    }
    c << functionButton("update", "{CMD:UPDATE_CONTROLS}");
    return c;
}

QScrollArea *scrollOf(GenFormPage *page) {
    return page->findChild<QScrollArea *>(QStringLiteral("formScroll"));
}

// The co_return is never reached, but it makes this function a coroutine. Without it the exception
// would leave the call itself; with it the exception is kept in the task and reaches whoever
// awaits it.
QCoro::Task<GenControls> failingControls() {
    throw Failure(QStringLiteral("The company could not be read"));
    co_return GenControls{};
}

// A definition whose controls can never be loaded, for testing what the page shows in their place.
class FailingForm : public GenListForm {
public:
    FailingForm() : GenListForm(QStringLiteral("Failing")) {}
    QCoro::Task<GenControls> genFormGetControls(qint64, qint64, QString) override {
        return failingControls();
    }
};

// The reply is captured by value because the click comes after this function has returned.
GenControlPtr functionButton(const QString &name, const QString &reply) {
    return GenControl::buttonFunction(name, [reply](GenControls, ScreenContext) { return answer(reply); },
                                      {.fieldName = name});
}

// Searches the whole tree below the page by object name and gives null if there is no such button.
// After a rebuild the button has to be looked up again.
Button *buttonOf(GenFormPage *page, const QString &name) {
    return page->findChild<Button *>(name);
}

} // namespace

class TestFormPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void titleBarActions_data();
    void titleBarActions();
    void titleBarGradientEnds();
    void loginHasNoTitleBarAndStartsLower();
    void backArrowOnlyWithAPageBelow();
    void focusCommandMovesTheInitialFocus();
    void updateControlsKeepsRecordsRefreshGenCardsReloads();
    void functionButtonShowsItsMessage();
    void saveClosesWithRefreshOrShowsTheError();
    void saveWithAnEmptyRequiredFieldSendsNothing();
    void aSecondSaveWhileOneIsOnItsWaySavesNothing();
    void failedDeleteLeavesTheFormOpen();
    void closeFormCommandClosesThePage();
    void messageDialogShowsItsWholeCaptionReadably();
    void longFormFitsTheViewport();
    void titleIsCentredOnTheBar_data();
    void titleIsCentredOnTheBar();
    void longTitleTakesTheRoomBetween();
    void commandRebuildKeepsFocusScrollAndErrors();
    void saveCommandSavesWithoutClosing_data();
    void saveCommandSavesWithoutClosing();
    void goBackRefreshClosesWithRefresh();
    void reportedIdSwitchesToTheRecord();
    void clearIconOnlyWhenOpenedFromALinkedDropdown_data();
    void clearIconOnlyWhenOpenedFromALinkedDropdown();
    void failingDefinitionShowsItsFailure();

private:
    // Shared with the registry, so a test that changes an answer or reads a call counter here
    // works on the same object as the page.
    std::shared_ptr<ScriptedForm> m_form;
    // Owns the window and, through it, the pages of the running test.
    std::unique_ptr<MainPage> m_window;
};

void TestFormPage::init() {
    GenListForm::clearRegisteredAll();
    m_form = std::make_shared<ScriptedForm>(QStringLiteral("Sample"));
    // Runs again for each load of the definition and builds new controls, so a reload brings back
    // "Acme" whatever was typed. The update test relies on this.
    m_form->makeControls = [] {
        auto code = GenControl::textField("code", "C1", "Code");
        // The read-only field comes first on purpose: the initial focus has to skip it and land on
        // "name".
        code->isReadOnly = true;
        auto name = GenControl::textField("name", "Acme", "Name *", {.isNotEmpty = true, .maxLength = 50});
        return GenControls{code,
                           name,
                           GenControl::textField("password", "", "Password"),
                           functionButton("focus", "{CMD:FOCUS=code}"),
                           functionButton("update", "{CMD:UPDATE_CONTROLS}"),
                           functionButton("hello", "Hello {CMD:FLY}there"),
                           functionButton("close", "{CMD:CLOSE_FORM}")};
    };
    GenListForm::registerForm(m_form);
    m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
    m_window->resize(1000, 700);
    m_window->show();
    // Several tests compare the application's focus widget, which is only set while a window of
    // the application is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestFormPage::cleanup() {
    // The window goes before the registry is emptied, so no page is left open when its definition
    // is unregistered.
    m_window.reset();
    GenListForm::clearRegisteredAll();
}

void TestFormPage::titleBarActions_data() {
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<qint64>("objectId");
    QTest::addColumn<QStringList>("actions");
    // The names are compared as an ordered list, so Delete has to stand before Save.
    QTest::newRow("existing record: Delete then Save")
        << true << true << qint64(5) << QStringList{"actionDelete", "actionSave"};
    // The right to delete is granted here; it is the id 0 that hides the action.
    QTest::newRow("new record: no Delete yet") << true << true << qint64(0) << QStringList{"actionSave"};
    QTest::newRow("delete only") << false << true << qint64(5) << QStringList{"actionDelete"};
    QTest::newRow("neither") << false << false << qint64(5) << QStringList{};
}

void TestFormPage::titleBarActions() {
    QFETCH(bool, canSave);
    QFETCH(bool, canDelete);
    QFETCH(qint64, objectId);
    m_form->canSave = canSave;
    m_form->canDelete = canDelete;
    uitest::pushForm(*m_window, "Sample", objectId);
    QVERIFY(uitest::waitForForm(*m_window));
    TitleBar *bar = uitest::topForm(*m_window)->titleBar();
    QVERIFY(bar);
    QTEST(bar->actionNames(), "actions");
}

void TestFormPage::titleBarGradientEnds() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    TitleBar *bar = uitest::topForm(*m_window)->titleBar();
    QCOMPARE(bar->height(), 40);
    // The image's own size is used below, not the bar's, because a grab on a high-density screen
    // has more pixels than the widget has units.
    const QImage image = bar->grab().toImage();
    const QColor left = image.pixelColor(0, image.height() - 2);
    const QColor right = image.pixelColor(image.width() - 1, image.height() - 2);
    // The three channel differences are added up and must stay below 12. A pixel of (0, 170, 250)
    // against the expected (0, 174, 255) is off by 0 + 4 + 5 = 9 and passes.
    QVERIFY2(std::abs(left.red() - 0x00) + std::abs(left.green() - 0xAE) + std::abs(left.blue() - 0xFF) < 12,
             qPrintable(left.name()));
    QVERIFY2(std::abs(right.red() - 0x00) + std::abs(right.green() - 0x57) + std::abs(right.blue() - 0x9B) <
                 12,
             qPrintable(right.name()));
}

void TestFormPage::loginHasNoTitleBarAndStartsLower() {
    // Whatever arguments come with "/login", it shows the login definition without a title bar.
    auto login = std::make_shared<ScriptedForm>(QStringLiteral("Login"));
    login->makeControls = [] { return GenControls{GenControl::textField("userName", "", "user name")}; };
    GenListForm::registerForm(login);
    GenFormArguments other;
    other.tableName = QStringLiteral("Sample");
    // The route and the arguments disagree on purpose: the route names the login page, the
    // arguments name Sample.
    m_window->navigator()->push({kRouteLogin, other});
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QCOMPARE(page->arguments()->tableName, QStringLiteral("Login"));
    QVERIFY(!page->titleBar());
    // The column's top left corner is mapped to page coordinates, so the expected 50 leaves no
    // room for a title bar above it.
    QCOMPARE(page->column()->mapTo(page, QPoint()).y(), 10 + 40); // page padding, then the 40 gap
}

void TestFormPage::backArrowOnlyWithAPageBelow() {
    // Removing all other pages leaves this form as the only one. There is nothing to go back to,
    // so the menu icon takes the place of the arrow.
    m_window->navigator()->pushAndRemoveAll({kRouteGenForm, uitest::formArguments("Sample")});
    QVERIFY(uitest::waitForForm(*m_window));
    QCOMPARE(m_window->navigator()->pages().size(), 1);
    QTRY_VERIFY(uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("menuIcon"));
    QVERIFY(!uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("backArrow"));
    uitest::pushForm(*m_window, "Sample");
    QVERIFY(uitest::waitForForm(*m_window));
    QVERIFY(uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("backArrow"));
    // The arrow closes the second form only; the one that was there first remains as the single
    // page.
    QVERIFY(uitest::click(uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("backArrow")));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
}

void TestFormPage::focusCommandMovesTheInitialFocus() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // The first editable field takes the focus; the read-only code before it does not.
    QTRY_COMPARE(QApplication::focusWidget(), uitest::lineEditor(page, "name"));
    QVERIFY(uitest::click(buttonOf(page, "focus")));
    // The command may name a read-only field: it moves the focus to "code", which the initial
    // focus had passed over.
    QTRY_COMPARE(page->focusFieldName(), QStringLiteral("code"));
    QTRY_COMPARE(QApplication::focusWidget(), uitest::lineEditor(page, "code"));
}

void TestFormPage::updateControlsKeepsRecordsRefreshGenCardsReloads() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // This copies the list but shares the controls, so the pointer comparison below shows whether
    // the page kept the same records.
    const GenControls before = page->controls();
    uitest::lineEditor(page, "name")->setFocus();
    QTest::keyClicks(uitest::lineEditor(page, "name"), " Ltd");
    // A QPointer turns null when the column is deleted. A raw pointer could by chance equal a new
    // column created at the same address, and the wait below would then never end.
    QPointer<ControlsColumn> firstColumn = page->column();
    QVERIFY(uitest::click(buttonOf(page, "update")));
    QTRY_VERIFY(page->column() != firstColumn.data());
    // The count is still that of the first load: UPDATE_CONTROLS builds new widgets from the
    // controls already held, and so "Acme Ltd" survives.
    QCOMPARE(m_form->getControlsCalls, 1);
    QCOMPARE(page->controls().first().get(), before.first().get());
    QCOMPARE(uitest::lineEditor(page, "name")->text(), QStringLiteral("Acme Ltd"));

    // This command asks the definition again. The count rises to 2 and the typed " Ltd" is lost,
    // since the new controls start from "Acme".
    waitForTask(GenFormPage::runCommand(page, -1, GenCommandKind::refreshGenCards, nullptr));
    QCOMPARE(m_form->getControlsCalls, 2);
    QTRY_COMPARE(uitest::lineEditor(page, "name")->text(), QStringLiteral("Acme"));
}

void TestFormPage::functionButtonShowsItsMessage() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QVERIFY(uitest::click(buttonOf(page, "hello")));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    // The command is cut out of the middle and the text around it joined: "Hello {CMD:FLY}there"
    // becomes "Hello there".
    QCOMPARE(dialog->message(), QStringLiteral("Hello there"));
    QVERIFY(uitest::click(dialog->findChild<Button *>("btnOk")));
    QTRY_VERIFY(!page->findChild<MessageDialog *>());
}

void TestFormPage::saveClosesWithRefreshOrShowsTheError() {
    m_form->failure = QStringLiteral("The cloud refused the company");
    // The task returned by push finishes when the page closes and carries its result, so it is
    // kept here and awaited at the end.
    auto closing = m_window->navigator()->push({kRouteGenForm, uitest::formArguments("Sample", 5)});
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QVERIFY(uitest::click(page->titleBar()->action("actionSave")));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), m_form->failure);
    QCOMPARE(uitest::topForm(*m_window), page);
    QVERIFY(uitest::click(dialog->findChild<Button *>("btnOk")));

    // The same page saves a second time. This also shows that a refused save does not block the
    // next one.
    m_form->saveAnswer = 5;
    QVERIFY(uitest::click(page->titleBar()->action("actionSave")));
    // The task is moved because a QCoro task cannot be copied.
    QCOMPARE(waitForTask(std::move(closing)).toString(), QStringLiteral("REFRESH"));
    QCOMPARE(m_window->navigator()->pages().size(), 1);
}

void TestFormPage::saveWithAnEmptyRequiredFieldSendsNothing() {
    // The save is set to succeed, so if it did run, the page would close and the last check would
    // fail as well.
    m_form->saveAnswer = 5;
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    uitest::lineEditor(page, "name")->clear();
    QVERIFY(uitest::click(page->titleBar()->action("actionSave")));
    auto *name = qobject_cast<TextFieldControl *>(page->column()->viewFor("name"));
    // The error is shown in the label itself, appended to the field's caption after a colon.
    QTRY_COMPARE(name->getLabel(), QStringLiteral("Name *: This field cannot be empty."));
    QCOMPARE(m_form->saveCalls, 0);
    QCOMPARE(uitest::topForm(*m_window), page);
}

// A double click on Save, or Save again while a slow cloud answers: one save, one record.
void TestFormPage::aSecondSaveWhileOneIsOnItsWaySavesNothing() {
    m_form->saveAnswer = 7;
    // The delay keeps the first save pending while the second click arrives; with an immediate
    // answer the page might already be closing.
    m_form->saveDelayMs = 300;
    // Id 0 makes this a new record, the case where a second save would create a duplicate.
    auto closing = m_window->navigator()->push({kRouteGenForm, uitest::formArguments("Sample", 0)});
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QVERIFY(uitest::click(page->titleBar()->action("actionSave")));
    QVERIFY(uitest::click(page->titleBar()->action("actionSave")));
    QCOMPARE(waitForTask(std::move(closing)).toString(), QStringLiteral("REFRESH"));
    QCOMPARE(m_form->saveCalls, 1);
    QCOMPARE(m_window->navigator()->pages().size(), 1);
}

void TestFormPage::failedDeleteLeavesTheFormOpen() {
    m_form->failure = QStringLiteral("The company still has users");
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QVERIFY(uitest::click(page->titleBar()->action("actionDelete")));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), m_form->failure);
    // The page must still be on top once the reason is shown, since the record still exists.
    QCOMPARE(uitest::topForm(*m_window), page);
}

void TestFormPage::closeFormCommandClosesThePage() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    QVERIFY(uitest::click(buttonOf(uitest::topForm(*m_window), "close")));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
}

void TestFormPage::messageDialogShowsItsWholeCaptionReadably() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    MessageDialog *dialog = MessageDialog::showMessage(uitest::topForm(*m_window), QStringLiteral("Saved"));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The dialog takes its preferred size first, so the caption is checked at the width the layout
    // really asks for.
    dialog->adjustSize();
    auto *ok = dialog->findChild<Button *>("btnOk");
    QVERIFY(ok);
    QTRY_VERIFY(ok->hasFocus());
    QCOMPARE(ok->shownCaption(), QStringLiteral("OK"));
    // Focused, it takes the light hover greys of its look: the caption stays dark on them.
    QVERIFY(Theme::isLight(ok->getColorsBack()));
    QCOMPARE(ok->getTextColor(), QColor(Qt::black));
}

void TestFormPage::longFormFitsTheViewport() {
    m_form->makeControls = longForm;
    m_window->resize(900, 500);
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QScrollArea *scroll = scrollOf(page);
    // The vertical bar has to be there before widths are compared, because it can take room from
    // the viewport.
    QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QWidget *viewport = scroll->viewport();
    // Retried because the layout may need a few more events to settle after the bar appears.
    QTRY_VERIFY(scroll->widget()->width() <= viewport->width());
    for (int n = 1; n <= 30; ++n) {
        auto *field =
            qobject_cast<TextFieldControl *>(uitest::viewOf(page, QStringLiteral("field%1").arg(n)));
        QVERIFY(field);
        const QWidget *frame = field->decorator();
        // The frame's last pixel column in viewport coordinates: a frame that starts at 10 and is
        // 200 wide ends at 209. It must be below the viewport's width to be fully visible.
        const int right = frame->mapTo(viewport, QPoint(frame->width() - 1, 0)).x();
        QVERIFY2(
            right < viewport->width(),
            qPrintable(QStringLiteral("field%1 ends at %2 of %3").arg(n).arg(right).arg(viewport->width())));
    }
}

void TestFormPage::titleIsCentredOnTheBar_data() {
    QTest::addColumn<bool>("canPop");
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<bool>("canDelete");
    QTest::newRow("back arrow, Delete and Save") << true << true << true;
    QTest::newRow("menu icon, Save") << false << true << false;
    QTest::newRow("menu icon alone") << false << false << false;
}

void TestFormPage::titleIsCentredOnTheBar() {
    QFETCH(bool, canPop);
    QFETCH(bool, canSave);
    QFETCH(bool, canDelete);
    m_form->canSave = canSave;
    m_form->canDelete = canDelete;
    const RouteSettings route{kRouteGenForm, uitest::formArguments("Sample", 5)};
    // A plain push keeps the starting page below and gives a back arrow; removing all pages leaves
    // the menu icon.
    if (canPop)
        m_window->navigator()->push(route);
    else
        m_window->navigator()->pushAndRemoveAll(route);
    QVERIFY(uitest::waitForForm(*m_window));
    TitleBar *bar = uitest::topForm(*m_window)->titleBar();
    QTRY_VERIFY(bar->title()->isVisible());
    // Halves are kept as doubles so that odd widths are not rounded. A title at 400 that is 200
    // wide has its centre at 500, the middle of a bar of 1000; up to 2 pixels off is accepted.
    const double barCentre = bar->width() / 2.0;
    const QRect title = bar->title()->geometry();
    QVERIFY2(std::abs(title.x() + title.width() / 2.0 - barCentre) <= 2,
             qPrintable(QStringLiteral("title %1+%2 in a bar of %3")
                            .arg(title.x())
                            .arg(title.width())
                            .arg(bar->width())));
    // A centred label is not enough, its text has to be centred inside it too. The mask drops the
    // vertical flags before the comparison.
    QCOMPARE(bar->title()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// A title too long to be centred between longer action names (a translated form) takes the room
// between the back arrow and the actions, whole.
void TestFormPage::longTitleTakesTheRoomBetween() {
    m_form->canSave = true;
    m_form->canDelete = true;
    m_window->resize(1000, 600);
    GenFormArguments form = uitest::formArguments("Sample", 5);
    form.title = QStringLiteral("modifier société de Brabant Software Benelux");
    m_window->navigator()->push({kRouteGenForm, form});
    QVERIFY(uitest::waitForForm(*m_window));
    TitleBar *bar = uitest::topForm(*m_window)->titleBar();
    QTRY_VERIFY(bar->title()->isVisible());
    const QRect title = bar->title()->geometry();
    // The size hint is the width the whole text needs, so a narrower label would cut it off.
    QVERIFY2(title.width() >= bar->title()->sizeHint().width(),
             qPrintable(QStringLiteral("title %1 wide, needs %2")
                            .arg(title.width())
                            .arg(bar->title()->sizeHint().width())));
    // The extra room must not be taken from the actions: the title may not overlap a single one of
    // them.
    for (const QString &name : bar->actionNames())
        QVERIFY2(!title.intersects(bar->action(name)->geometry()), qPrintable(name));
}

void TestFormPage::commandRebuildKeepsFocusScrollAndErrors() {
    m_form->makeControls = longForm;
    m_window->resize(900, 500);
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // The required field left empty shows its error; the user then works further down.
    QVERIFY(uitest::typeInto(page, "field5", "x"));
    QTest::keyClick(uitest::fieldEditor(page, "field5"), Qt::Key_Backspace);
    QVERIFY(uitest::typeInto(page, "field22", " edited"));
    QTRY_COMPARE(qobject_cast<ControlView *>(uitest::viewOf(page, "field5"))->errorText(),
                 QStringLiteral("This field cannot be empty."));
    QScrollBar *bar = scrollOf(page)->verticalScrollBar();
    // Half way down is neither end of the range, so a rebuild that jumps to the top or the bottom
    // is noticed.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);

    QPointer<ControlsColumn> before = page->column();
    waitForTask(GenFormPage::runCommand(page, -1, GenCommandKind::updateControls, nullptr));
    QTRY_VERIFY(page->column() != before.data());
    QCOMPARE(m_form->getControlsCalls, 1);
    QCOMPARE(QApplication::focusWidget(), uitest::fieldEditor(page, "field22"));
    QCOMPARE(uitest::lineEditor(page, "field22")->text(), QStringLiteral("v22 edited"));
    // The same scroll bar is read again, so the rebuild has to replace the column inside the
    // scroll area, not the scroll area itself.
    QCOMPARE(bar->value(), scrolled);
    // The view is looked up again because the earlier one belonged to the replaced column.
    auto *required = qobject_cast<TextFieldControl *>(uitest::viewOf(page, "field5"));
    QCOMPARE(required->getLabel(), QStringLiteral("Field 5: This field cannot be empty."));
    QVERIFY(required->decorator()->hasError());
}

void TestFormPage::saveCommandSavesWithoutClosing_data() {
    QTest::addColumn<qint64>("saveAnswer");
    QTest::addColumn<bool>("errorShown");
    QTest::newRow("saved") << qint64(42) << false;
    QTest::newRow("refused") << qint64(0) << true;
}

void TestFormPage::saveCommandSavesWithoutClosing() {
    QFETCH(qint64, saveAnswer);
    QFETCH(bool, errorShown);
    m_form->saveAnswer = saveAnswer;
    m_form->failure = QStringLiteral("The cloud refused the company");
    uitest::pushForm(*m_window, "Sample", 0);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // The task gives the id the definition answered, 42 when saved and 0 when refused. In both
    // cases the page has to stay on top.
    QCOMPARE(waitForTask(GenFormPage::saveInPlace(page)), saveAnswer);
    QCOMPARE(m_form->saveCalls, 1);
    QCOMPARE(uitest::topForm(*m_window), page);
    // The failure text is set for both rows, but only the refused save may be expected to show it.
    if (errorShown) {
        MessageDialog *dialog = uitest::waitForDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), m_form->failure);
    }
}

void TestFormPage::goBackRefreshClosesWithRefresh() {
    auto closing = m_window->navigator()->push({kRouteGenForm, uitest::formArguments("Sample", 5)});
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // The command has to close the page with the same value as a successful Save, so whoever
    // opened the form can treat both alike.
    waitForTask(GenFormPage::runCommand(page, -1, GenCommandKind::goBackRefresh, nullptr));
    QCOMPARE(waitForTask(std::move(closing)).toString(), QStringLiteral("REFRESH"));
    QCOMPARE(m_window->navigator()->pages().size(), 1);
}

void TestFormPage::reportedIdSwitchesToTheRecord() {
    m_form->canDelete = true;
    uitest::pushForm(*m_window, "Sample", 0);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QVERIFY(!page->titleBar()->action("actionDelete"));
    // Unsaved typing made before the id is reported; the switch to record 77 must not lose it.
    QVERIFY(uitest::typeInto(page, "name", " Ltd"));
    // A new record was saved elsewhere (a sub-form button): the page now edits it.
    waitForTask(GenFormPage::runCommand(page, 77, GenCommandKind::recordSaved, nullptr));
    QTRY_COMPARE(page->arguments()->objectId, qint64(77));
    // With an id other than 0 the record can be deleted, so the title bar has to be brought up to
    // date as well.
    QTRY_VERIFY(page->titleBar()->action("actionDelete"));
    QCOMPARE(page->arguments()->title, QStringLiteral("Title"));
    // The page takes over the id without loading the definition again, which is why the typed text
    // is still there.
    QCOMPARE(m_form->getControlsCalls, 1);
    QCOMPARE(uitest::lineEditor(page, "name")->text(), QStringLiteral("Acme Ltd"));
}

void TestFormPage::clearIconOnlyWhenOpenedFromALinkedDropdown_data() {
    QTest::addColumn<int>("sourceKind");
    QTest::addColumn<QString>("childTable");
    QTest::addColumn<bool>("clear");
    // Both conditions are needed: the source must be a dropdown and it must name a child table.
    // Each of the other rows breaks one of them.
    QTest::newRow("linked dropdown") << int(GenControlType::dropdown) << "AdminReseller" << true;
    QTest::newRow("dropdown of fixed items") << int(GenControlType::dropdown) << "" << false;
    QTest::newRow("text field") << int(GenControlType::textField) << "AdminReseller" << false;
}

void TestFormPage::clearIconOnlyWhenOpenedFromALinkedDropdown() {
    QFETCH(int, sourceKind);
    QFETCH(QString, childTable);
    QFETCH(bool, clear);
    GenFormArguments arguments = uitest::formArguments("Sample", 3);
    // The source control tells the form which control opened it.
    arguments.sourceControl = GenControl::make(static_cast<GenControlType>(sourceKind),
                                               {.childTableName = childTable, .fieldName = "reseller"});
    auto closing = m_window->navigator()->push({kRouteGenForm, arguments});
    QVERIFY(uitest::waitForForm(*m_window));
    QWidget *icon = uitest::topForm(*m_window)->titleBar()->action("actionClear");
    QCOMPARE(icon != nullptr, clear);
    // Without the icon there is nothing to click; the page stays open and its closing task is not
    // awaited.
    if (!clear)
        return;
    QVERIFY(uitest::click(icon));
    // Clearing closes the form with the id 0 as a qint64, not with "REFRESH", so the dropdown gets
    // an id back.
    QCOMPARE(waitForTask(std::move(closing)), QVariant::fromValue(qint64(0)));
}

void TestFormPage::failingDefinitionShowsItsFailure() {
    // Created before the push so that it is already listening when the load fails.
    LogCapture log;
    GenListForm::registerForm(std::make_shared<FailingForm>());
    uitest::pushForm(*m_window, "Failing", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // The exception is turned into one control with the failure text as its label, so the page
    // still finishes loading and the wait above succeeds.
    QCOMPARE(page->controls().size(), 1);
    QCOMPARE(page->controls().first()->label, QStringLiteral("The company could not be read"));
    QVERIFY(log.contains(QStringLiteral("The company could not be read")));
}

QTEST_MAIN(TestFormPage)
#include "tst_formpage.moc"
