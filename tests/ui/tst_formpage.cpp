#include "UiTestSupport.h"
#include "controls/TextFieldControl.h"
#include "forms/Field.h"
#include "services/TaskWait.h"
#include "shell/AppScaffold.h"
#include "shell/TitleBar.h"

#include <QLineEdit>
#include <QtTest>

namespace {
QCoro::Task<QString> answer(QString text) {
    co_return text;
}

GenControlPtr functionButton(const QString &name, const QString &reply) {
    return GenControl::buttonFunction(name, [reply](GenControls, ScreenContext) { return answer(reply); },
                                      {.fieldName = name});
}

Button *buttonOf(GenFormPage *page, const QString &name) {
    return page->findChild<Button *>(name);
}

QLineEdit *editorOf(GenFormPage *page, const QString &fieldName) {
    auto *field = qobject_cast<TextFieldControl *>(page->column()->viewFor(fieldName));
    return field ? qobject_cast<QLineEdit *>(field->editor()) : nullptr;
}

void click(QWidget *widget) {
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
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
    void failedDeleteLeavesTheFormOpen();
    void closeFormCommandClosesThePage();

private:
    std::shared_ptr<ScriptedForm> m_form;
    std::unique_ptr<MainPage> m_window;
};

void TestFormPage::init() {
    GenListForm::clearRegisteredAll();
    m_form = std::make_shared<ScriptedForm>(QStringLiteral("Sample"));
    m_form->makeControls = [] {
        auto code = GenControl::textField("code", "C1", "Code");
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
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestFormPage::cleanup() {
    m_window.reset();
    GenListForm::clearRegisteredAll();
}

void TestFormPage::titleBarActions_data() {
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<bool>("canDelete");
    QTest::addColumn<qint64>("objectId");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("existing record: Delete then Save")
        << true << true << qint64(5) << QStringList{"actionDelete", "actionSave"};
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
    const QImage image = bar->grab().toImage();
    const QColor left = image.pixelColor(0, image.height() - 2);
    const QColor right = image.pixelColor(image.width() - 1, image.height() - 2);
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
    m_window->navigator()->push({kRouteLogin, other});
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    QCOMPARE(page->arguments()->tableName, QStringLiteral("Login"));
    QVERIFY(!page->titleBar());
    QCOMPARE(page->column()->mapTo(page, QPoint()).y(), 10 + 40); // page padding, then the 40 gap
}

void TestFormPage::backArrowOnlyWithAPageBelow() {
    m_window->navigator()->pushAndRemoveAll({kRouteGenForm, uitest::formArguments("Sample")});
    QVERIFY(uitest::waitForForm(*m_window));
    QCOMPARE(m_window->navigator()->pages().size(), 1);
    QTRY_VERIFY(uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("menuIcon"));
    QVERIFY(!uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("backArrow"));
    uitest::pushForm(*m_window, "Sample");
    QVERIFY(uitest::waitForForm(*m_window));
    QVERIFY(uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("backArrow"));
    click(uitest::topForm(*m_window)->titleBar()->findChild<QWidget *>("backArrow"));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
}

void TestFormPage::focusCommandMovesTheInitialFocus() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    // The first editable field takes the focus; the read-only code before it does not.
    QTRY_COMPARE(QApplication::focusWidget(), editorOf(page, "name"));
    click(buttonOf(page, "focus"));
    QTRY_COMPARE(page->focusFieldName(), QStringLiteral("code"));
    QTRY_COMPARE(QApplication::focusWidget(), editorOf(page, "code"));
}

void TestFormPage::updateControlsKeepsRecordsRefreshGenCardsReloads() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    const GenControls before = page->controls();
    editorOf(page, "name")->setFocus();
    QTest::keyClicks(editorOf(page, "name"), " Ltd");
    QPointer<ControlsColumn> firstColumn = page->column();
    click(buttonOf(page, "update"));
    QTRY_VERIFY(page->column() != firstColumn.data());
    QCOMPARE(m_form->getControlsCalls, 1);
    QCOMPARE(page->controls().first().get(), before.first().get());
    QCOMPARE(editorOf(page, "name")->text(), QStringLiteral("Acme Ltd"));

    waitForTask(GenFormPage::updateObjectId(page, -1, QStringLiteral("REFRESH_GEN_CARDS"), nullptr));
    QCOMPARE(m_form->getControlsCalls, 2);
    QTRY_COMPARE(editorOf(page, "name")->text(), QStringLiteral("Acme"));
}

void TestFormPage::functionButtonShowsItsMessage() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    click(buttonOf(page, "hello"));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), QStringLiteral("Hello there"));
    click(dialog->findChild<Button *>("btnOk"));
    QTRY_VERIFY(!page->findChild<MessageDialog *>());
}

void TestFormPage::saveClosesWithRefreshOrShowsTheError() {
    m_form->failure = QStringLiteral("The cloud refused the company");
    auto closing = m_window->navigator()->push({kRouteGenForm, uitest::formArguments("Sample", 5)});
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    click(page->titleBar()->action("actionSave"));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), m_form->failure);
    QCOMPARE(uitest::topForm(*m_window), page);
    click(dialog->findChild<Button *>("btnOk"));

    m_form->saveAnswer = 5;
    click(page->titleBar()->action("actionSave"));
    QCOMPARE(waitForTask(std::move(closing)).toString(), QStringLiteral("REFRESH"));
    QCOMPARE(m_window->navigator()->pages().size(), 1);
}

void TestFormPage::saveWithAnEmptyRequiredFieldSendsNothing() {
    m_form->saveAnswer = 5;
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    editorOf(page, "name")->clear();
    click(page->titleBar()->action("actionSave"));
    auto *name = qobject_cast<TextFieldControl *>(page->column()->viewFor("name"));
    QTRY_COMPARE(name->labelText(), QStringLiteral("Name *: This field cannot be empty."));
    QCOMPARE(m_form->saveCalls, 0);
    QCOMPARE(uitest::topForm(*m_window), page);
}

void TestFormPage::failedDeleteLeavesTheFormOpen() {
    m_form->failure = QStringLiteral("The company still has users");
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    GenFormPage *page = uitest::topForm(*m_window);
    click(page->titleBar()->action("actionDelete"));
    MessageDialog *dialog = uitest::waitForDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), m_form->failure);
    QCOMPARE(uitest::topForm(*m_window), page);
}

void TestFormPage::closeFormCommandClosesThePage() {
    uitest::pushForm(*m_window, "Sample", 5);
    QVERIFY(uitest::waitForForm(*m_window));
    click(buttonOf(uitest::topForm(*m_window), "close"));
    QTRY_COMPARE(m_window->navigator()->pages().size(), 1);
}

QTEST_MAIN(TestFormPage)
#include "tst_formpage.moc"
