/*
 * Drives a pop-up group of a generated form in a real window: one cell stands in the form for the
 * switches between the begin and end records, and a click or key on it opens them in a dialog.
 * modulesForm builds the records, open() gives them to the scripted form and pushes it, and
 * openDialog waits for the dialog. The group's callback, recordCall, shares a Calls object with
 * the test, which sets the reply beforehand and reads the recorded buttons afterwards. init and
 * cleanup give each test function and data row a fresh window.
 */
#include "UiTestSupport.h"
#include "controls/PickerCell.h"
#include "form/PopUpFormControl.h"
#include "look/AppText.h"

#include <QDialog>
#include <QtTest>

namespace {
// What the group's callback saw: the button numbers and, at each call, whether module B was on.
struct Calls {
    // OK arrives as 1 and Cancel as 0; a group dismissed without a button leaves the list empty.
    QList<int> buttons;
    QList<bool> moduleB;
    QString reply;
};

// Takes both arguments by value, so the coroutine's own frame keeps the records and the Calls
// object alive until it returns. The button number comes from initialValue of popupModules, the
// switch state from value of moduleB: OK after turning B on appends 1 and true.
QCoro::Task<GenAnswer> recordCall(GenControls controls, std::shared_ptr<Calls> calls) {
    for (const GenControlPtr &control : controls) {
        if (control->fieldName == QLatin1String("popupModules"))
            calls->buttons << control->initialValue.toInt();
        if (control->fieldName == QLatin1String("moduleB"))
            calls->moduleB << control->value.toBool();
    }
    co_return GenAnswer::read(calls->reply);
}

// The order of the records matters: those between popupFormBegin and popupFormEnd make up the
// group, and a test reaches moduleB as index 3 (name 0, begin 1, moduleA 2). B starts off, so one
// click on it is a change to true.
GenControls modulesForm(const QString &summary, std::shared_ptr<Calls> calls, bool visible = true) {
    auto begin = GenControl::popupFormBegin(
        summary, QStringLiteral("Modules"),
        [calls](GenControls controls, ScreenContext) { return recordCall(controls, calls); });
    begin->value = summary;
    begin->isVisible = visible;
    return {GenControl::textField("name", "Acme", "Name"),
            begin,
            GenControl::switchBox("moduleA", true, "Module A"),
            GenControl::switchBox("moduleB", false, "Module B"),
            GenControl::popupFormEnd(),
            GenControl::textField("after", "", "After")};
}

// Polls until a visible dialog named popup exists under root and gives null when the wait times
// out, so callers check the result. With two such dialogs on show, the last one found wins.
QDialog *openDialog(QWidget *root) {
    QDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (QDialog *candidate : root->findChildren<QDialog *>(QStringLiteral("popup"))) {
            if (candidate->isVisible())
                dialog = candidate;
        }
        return dialog != nullptr;
    });
    return shown ? dialog : nullptr;
}
} // namespace

class TestPopupForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptySummaryOpensTheGroupWithButtons();
    void okWritesBackCancelKeepsTheRecords_data();
    void okWritesBackCancelKeepsTheRecords();
    void commandsOnlyCloseWithoutMessage();
    void messageKeepsTheDialogOpenUnderIt();
    void spaceAndEnterOpenTheDialog_data();
    void spaceAndEnterOpenTheDialog();
    void hiddenPopupTakesNoSpaceAndPassesTheFocusOn();

private:
    void open(GenControls controls);
    PopUpFormControl *popup() const;

    std::shared_ptr<ScriptedForm> m_form;
    std::unique_ptr<MainPage> m_window;
};

void TestPopupForm::init() {
    // Emptied first, so that no form left from elsewhere can answer for Sample.
    GenListForm::clearRegisteredAll();
    m_form = std::make_shared<ScriptedForm>(QStringLiteral("Sample"));
    GenListForm::registerForm(m_form);
    m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestPopupForm::cleanup() {
    // The window and its pages go before the registry is cleared, so no page outlives the
    // registration of its form.
    m_window.reset();
    GenListForm::clearRegisteredAll();
}

void TestPopupForm::open(GenControls controls) {
    // Copying the list copies pointers, not records. A rebuild gets the same records again, and a
    // test that kept the list sees what the dialog wrote back.
    m_form->makeControls = [controls] { return controls; };
    uitest::pushForm(*m_window, QStringLiteral("Sample"));
    QVERIFY(uitest::waitForForm(*m_window));
}

// Looks the view up anew on each call, since a rebuild may replace it; null when the top form has
// no such view of this type.
PopUpFormControl *TestPopupForm::popup() const {
    return qobject_cast<PopUpFormControl *>(uitest::viewOf(uitest::topForm(*m_window), "popupModules"));
}

void TestPopupForm::emptySummaryOpensTheGroupWithButtons() {
    auto calls = std::make_shared<Calls>();
    open(modulesForm(QString(), calls));
    QVERIFY(popup());
    QCOMPARE(popup()->cell()->text(), QString());
    // The group's switches are not laid out in the form itself.
    QVERIFY(!uitest::viewOf(uitest::topForm(*m_window), "moduleA"));
    // A record after popupFormEnd is back in the form, so the end marker really closes the group.
    QVERIFY(uitest::viewOf(uitest::topForm(*m_window), "after"));

    QVERIFY(uitest::click(popup()->cell()));
    QDialog *dialog = openDialog(m_window.get());
    QVERIFY(dialog);
    QVERIFY(uitest::viewOf(dialog, "moduleA"));
    QVERIFY(uitest::viewOf(dialog, "moduleB"));
    QVERIFY(dialog->findChild<Button *>("btnOk"));
    QVERIFY(dialog->findChild<Button *>("btnCancel"));
    QVERIFY(!dialog->findChild<AppText *>("popupTitle"));
    dialog->reject();
    // Dismissed without a button: nothing validated.
    QTest::qWait(50);
    QVERIFY(calls->buttons.isEmpty());
}

void TestPopupForm::okWritesBackCancelKeepsTheRecords_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("moduleBAfter");
    // Both rows turn module B on in the dialog. OK keeps the change, so callback and record see
    // true; Cancel also runs the callback, with 0, but drops the change and leaves false.
    QTest::newRow("OK") << "btnOk" << 1 << true;
    QTest::newRow("CANCEL") << "btnCancel" << 0 << false;
}

void TestPopupForm::okWritesBackCancelKeepsTheRecords() {
    QFETCH(QString, button);
    QFETCH(int, number);
    QFETCH(bool, moduleBAfter);
    auto calls = std::make_shared<Calls>();
    calls->reply = QStringLiteral("{CMD:UPDATE_CONTROLS}");
    const GenControls controls = modulesForm(QStringLiteral("A"), calls);
    open(controls);
    QCOMPARE(popup()->cell()->text(), QStringLiteral("A"));
    QVERIFY(uitest::click(popup()->cell()));
    // A QPointer becomes null if closing also deletes the dialog, so the last check accepts a
    // dialog that is gone as well as one that is hidden.
    QPointer<QDialog> dialog = openDialog(m_window.get());
    QVERIFY(dialog);
    auto *indicator = uitest::fieldEditor(dialog, "moduleB");
    QVERIFY(uitest::click(indicator));
    // The dialog edits a copy: the form's record is untouched until OK.
    QCOMPARE(controls.at(3)->value.toBool(), false);

    QVERIFY(uitest::click(dialog->findChild<Button *>(button)));
    // The callback may run after the click has returned, hence the wait. One run fills both lists,
    // so moduleB can then be compared directly.
    QTRY_COMPARE(calls->buttons, QList<int>{number});
    QCOMPARE(calls->moduleB, QList<bool>{moduleBAfter});
    QCOMPARE(controls.at(3)->value.toBool(), moduleBAfter);
    QTRY_VERIFY(!dialog || !dialog->isVisible());
}

void TestPopupForm::commandsOnlyCloseWithoutMessage() {
    auto calls = std::make_shared<Calls>();
    calls->reply = QStringLiteral("{CMD:UPDATE_CONTROLS}");
    open(modulesForm(QStringLiteral("A"), calls));
    GenFormPage *page = uitest::topForm(*m_window);
    // Attached after the first build, so a count of 1 or more means that the form was built again.
    QSignalSpy rebuilt(page, &GenFormPage::built);
    QVERIFY(uitest::click(popup()->cell()));
    QPointer<QDialog> dialog = openDialog(m_window.get());
    QVERIFY(dialog);
    QVERIFY(uitest::click(dialog->findChild<Button *>("btnOk")));
    QTRY_VERIFY(!dialog || !dialog->isVisible());
    QTRY_VERIFY(rebuilt.count() >= 1);
    // Gives a late message box time to appear before every dialog in the window, whatever its
    // name, is checked for being hidden.
    QTest::qWait(50);
    for (QDialog *left : m_window->findChildren<QDialog *>())
        QVERIFY(!left->isVisible());
}

// Plain text in the reply, instead of a command, comes up as a message box of its own. The group
// must stay open while that box is shown and after it is closed.
void TestPopupForm::messageKeepsTheDialogOpenUnderIt() {
    auto calls = std::make_shared<Calls>();
    calls->reply = QStringLiteral("Choose at least one module");
    open(modulesForm(QStringLiteral("A"), calls));
    QVERIFY(uitest::click(popup()->cell()));
    QPointer<QDialog> form = openDialog(m_window.get());
    QVERIFY(form);
    QVERIFY(uitest::click(form->findChild<Button *>("btnOk")));
    QDialog *message = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        // The group and the message are both named popup, so the title text decides which one is
        // the message.
        for (QDialog *d : m_window->findChildren<QDialog *>(QStringLiteral("popup"))) {
            auto *title = d->findChild<AppText *>("popupTitle");
            if (d->isVisible() && title && title->text() == QLatin1String("Choose at least one module"))
                message = d;
        }
        return message != nullptr;
    }));
    QVERIFY(form && form->isVisible());
    QVERIFY(uitest::click(message->findChild<Button *>("btnOk")));
    QTRY_VERIFY(!message->isVisible());
    QVERIFY(form && form->isVisible());
}

void TestPopupForm::spaceAndEnterOpenTheDialog_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

void TestPopupForm::spaceAndEnterOpenTheDialog() {
    QFETCH(int, key);
    open(modulesForm(QStringLiteral("A"), std::make_shared<Calls>()));
    // Focus is given with the Tab reason, as it would arrive from the keyboard, and is waited for
    // before the key is sent.
    popup()->cell()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(popup()->cell()->hasFocus());
    QTest::keyClick(popup()->cell(), Qt::Key(key));
    QVERIFY(openDialog(m_window.get()));
}

// A hidden group still has a view, but one of height 0. Tab from name must land in after, although
// popupModules stands between them in the record order.
void TestPopupForm::hiddenPopupTakesNoSpaceAndPassesTheFocusOn() {
    open(modulesForm(QStringLiteral("A"), std::make_shared<Calls>(), false));
    QVERIFY(popup());
    QCOMPARE(popup()->height(), 0);
    QWidget *name = uitest::fieldEditor(uitest::topForm(*m_window), "name");
    QTRY_VERIFY(name->hasFocus());
    // Let the form settle: a rebuild puts the focus back where it was.
    QTest::qWait(100);
    QTest::keyClick(name, Qt::Key_Tab);
    QTRY_VERIFY(uitest::fieldEditor(uitest::topForm(*m_window), "after")->hasFocus());
}

QTEST_MAIN(TestPopupForm)
#include "tst_popupform.moc"
