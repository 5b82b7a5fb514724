/*
 * Clicks one form button at a time without a real page and checks what the click asked for. A data
 * row gives the button type, the record ids and the scripted answers; the test builds the button
 * and the form arguments from it, runs FormActions::onClickButton to its end, and compares a text
 * journal of pushes, messages, closes and commands with the row's list. The form definition comes
 * from the shared registry by name, so it has to be registered before each test and is cleared
 * afterwards. One further test clicks Save for a page that is no longer shown.
 */
#include "RecordingUiHost.h"
#include "UiTestSupport.h"
#include "base/TaskWait.h"
#include "form/FormActions.h"

#include <QtTest>

namespace {
// Everything the actions asked of the page and of the form, in order, as short texts.
QStringList journal(const RecordingUiHost &host, const QStringList &commands) {
    // Entries are grouped by kind, not by time: pushes, then messages, closes and commands. A row
    // can prove what was asked, but not whether a message came before a push.
    QStringList out;
    for (const auto &push : host.pushes) {
        // get_if gives null when the push holds another type of arguments, so a push of neither
        // kind leaves no entry.
        if (const auto *list = std::get_if<GenListArguments>(&push.arguments))
            out << QStringLiteral("list %1<-%2#%3")
                       .arg(list->tableName, list->parentTableName)
                       .arg(list->parentId);
        if (const auto *form = std::get_if<GenFormArguments>(&push.arguments))
            out << QStringLiteral("form %1#%2 by %3")
                       .arg(form->tableName)
                       .arg(form->objectId)
                       .arg(form->sourceControl ? form->sourceControl->fieldName : QStringLiteral("-"));
    }
    for (const QString &message : host.messages)
        out << QStringLiteral("message ") + message;
    // A close without a value prints as "close " with its trailing space, which is what the cancel
    // row expects.
    for (const QVariant &close : host.closes)
        out << QStringLiteral("close ") + close.toString();
    out << commands;
    return out;
}

// The text is passed by value because the coroutine frame then owns it; a reference could dangle
// if the task outlived the caller's string.
QCoro::Task<GenAnswer> answer(QString text) {
    co_return GenAnswer::read(text);
}
} // namespace

class TestFormActions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttons_data();
    void buttons();
    void closedPageShowsNothing();
};

void TestFormActions::init() {
    GenListForm::clearRegisteredAll();
    auto company = std::make_shared<ScriptedForm>(QStringLiteral("AdminCompany"));
    // This text is what the rows with a refused save or delete expect to see as their message.
    company->failure = QStringLiteral("Name is missing");
    GenListForm::registerForm(company);
}

void TestFormActions::cleanup() {
    GenListForm::clearRegisteredAll();
}

void TestFormActions::buttons_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("objectId");
    QTest::addColumn<qint64>("buttonParent");
    QTest::addColumn<bool>("flag");     // isSelect, or isListContext for delete
    QTest::addColumn<qint64>("answer"); // what save or delete answers
    QTest::addColumn<QString>("pushResult");
    QTest::addColumn<QString>("validateAnswer");
    QTest::addColumn<QStringList>("expected");
    const int child = int(GenButtonType::childTable);
    QTest::newRow("child list of an existing record")
        << child << qint64(7) << qint64(0) << false << qint64(0) << ""
        << "" << QStringList{"list AdminUser<-AdminCompany#7"};
    // A parent id on the button wins over the record: 3 replaces 7, and the parent table becomes
    // the one in the form arguments, AdminReseller.
    QTest::newRow("child list of another parent")
        << child << qint64(7) << qint64(3) << false << qint64(0) << ""
        << "" << QStringList{"list AdminUser<-AdminReseller#3"};
    // Id 0 means a new record. The save answers 12, so the list opens under 12, and a command with
    // an empty name reports 12 back to the form.
    QTest::newRow("child list of a new record saves first")
        << child << qint64(0) << qint64(0) << false << qint64(12) << ""
        << "" << QStringList{"list AdminUser<-AdminCompany#12", "12|"};
    // A save that answers 0 has failed: the reason is shown and no list is pushed.
    QTest::newRow("child list of a record that cannot be saved")
        << child << qint64(0) << qint64(0) << false << qint64(0) << ""
        << "" << QStringList{"message Name is missing"};
    QTest::newRow("child list note is shown, the list opens anyway")
        << child << qint64(7) << qint64(0) << false << qint64(0) << ""
        << "Read only{CMD:REFRESH_LIST}"
        << QStringList{"list AdminUser<-AdminCompany#7", "message Read only", "-1|REFRESH_LIST"};
    QTest::newRow("select closes with the id")
        << int(GenButtonType::select) << qint64(7) << qint64(0) << true << qint64(0) << ""
        << "" << QStringList{"close 7"};
    QTest::newRow("select outside a pick does nothing")
        << int(GenButtonType::select) << qint64(7) << qint64(0) << false << qint64(0) << ""
        << "" << QStringList{};
    QTest::newRow("cancel leaves") << int(GenButtonType::cancel) << qint64(7) << qint64(0) << false
                                   << qint64(0) << ""
                                   << "" << QStringList{"close "};
    QTest::newRow("delete closes with REFRESH")
        << int(GenButtonType::delete_) << qint64(7) << qint64(0) << false << qint64(1) << ""
        << "" << QStringList{"close REFRESH"};
    // For delete the flag means a list context: the form is not closed, a go_back command with id
    // -1 is sent instead.
    QTest::newRow("delete in a list preview goes back")
        << int(GenButtonType::delete_) << qint64(7) << qint64(0) << true << qint64(1) << ""
        << "" << QStringList{"-1|go_back"};
    QTest::newRow("failed delete shows the reason")
        << int(GenButtonType::delete_) << qint64(7) << qint64(0) << false << qint64(0) << ""
        << "" << QStringList{"message Name is missing"};
    // The validate callback would answer "Not run". Only the close is expected, so the row also
    // proves that Save does not show that answer.
    QTest::newRow("save closes with REFRESH")
        << int(GenButtonType::save) << qint64(7) << qint64(0) << false << qint64(7) << ""
        << "Not run" << QStringList{"close REFRESH"};
    // The pushed page answers "REFRESH", and this makes the form report its own id 7; with an
    // empty answer, as in the next row, no command follows.
    QTest::newRow("edit reloads after REFRESH")
        << int(GenButtonType::edit) << qint64(7) << qint64(0) << false << qint64(0) << "REFRESH"
        << "" << QStringList{"form AdminCompany#7 by -", "7|"};
    QTest::newRow("edit closed without changes")
        << int(GenButtonType::edit) << qint64(7) << qint64(0) << false << qint64(0) << ""
        << "" << QStringList{"form AdminCompany#7 by -"};
    QTest::newRow("sub-form of a new record saves and follows it")
        << int(GenButtonType::subForm) << qint64(0) << qint64(0) << false << qint64(15) << ""
        << "" << QStringList{"form AdminCompany#15 by btn", "15|"};
    // The command is cut out of the text: "Sent" is shown and REFRESH arrives with the record's id
    // 7.
    QTest::newRow("function button shows what remains")
        << int(GenButtonType::function) << qint64(7) << qint64(0) << false << qint64(0) << ""
        << "Sent{CMD:REFRESH}" << QStringList{"message Sent", "7|REFRESH"};
}

void TestFormActions::buttons() {
    QFETCH(int, type);
    QFETCH(qint64, objectId);
    QFETCH(qint64, buttonParent);
    QFETCH(bool, flag);
    QFETCH(qint64, answer);
    QFETCH(QString, pushResult);
    QFETCH(QString, validateAnswer);
    // The cast is unchecked and relies on init having registered a ScriptedForm under this name.
    auto definition = std::static_pointer_cast<ScriptedForm>(GenListForm::get("AdminCompany"));
    definition->saveAnswer = answer;
    definition->deleteAnswer = answer;

    auto host = std::make_shared<RecordingUiHost>();
    if (!pushResult.isEmpty())
        host->pushResult = pushResult;
    auto button = GenControl::make(GenControlType::button, {.fieldName = QStringLiteral("btn")});
    button->buttonType = static_cast<GenButtonType>(type);
    button->parentId = buttonParent;
    if (button->buttonType == GenButtonType::childTable)
        button->childTableName = QStringLiteral("AdminUser");
    // The leading :: is needed because the fetched column named answer hides the function of that
    // name.
    if (!validateAnswer.isEmpty())
        button->validate = [validateAnswer](GenControls, ScreenContext) { return ::answer(validateAnswer); };
    GenFormArguments arguments = uitest::formArguments("AdminCompany", objectId);
    arguments.parentTableName = QStringLiteral("AdminReseller");
    arguments.isSelect = flag;
    QStringList commands;
    // The callback writes to a local list by reference, so the click task must finish before this
    // method returns.
    GenOnCommand onCommand = [&commands](qint64 id, const GenCommand &command, const GenControlPtr &) {
        commands << QString::number(id) + u'|' + command.name();
    };
    const bool isListContext = button->buttonType == GenButtonType::delete_ && flag;
    waitForTask(FormActions::onClickButton(host, definition, {button}, button, arguments, onCommand, nullptr,
                                           isListContext, objectId));
    QTEST(journal(*host, commands), "expected");
}

void TestFormActions::closedPageShowsNothing() {
    auto definition = std::static_pointer_cast<ScriptedForm>(GenListForm::get("AdminCompany"));
    auto host = std::make_shared<RecordingUiHost>();
    host->shown = false;
    auto button = GenControl::buttonSave();
    waitForTask(FormActions::onClickButton(host, definition, {button}, button,
                                           uitest::formArguments("AdminCompany", 7), {}, nullptr, false, 7));
    QVERIFY(host->messages.isEmpty());
    QVERIFY(host->closes.isEmpty());
    // The save itself must not start either, not just its message or its close.
    QCOMPARE(definition->saveCalls, 0);
}

QTEST_MAIN(TestFormActions)
#include "tst_formactions.moc"
