/*
 * Checks how an answer text with embedded {CMD:...} tokens is split into a message and commands,
 * how those commands reach a callback, and how the answer decides whether a page may be left.
 * GenAnswer::read() takes the text apart first; deliver() then hands the commands to the callback,
 * or manageGoBack() turns the answer into a message or question on the host. The last test checks
 * which differences in control values count as unsaved changes. The hosts and logs here only
 * record, so each test compares what was recorded with its data row.
 */
#include "RecordingUiHost.h"
#include "generator/GenAnswer.h"

#include <QtTest>

namespace {
// Records each onCommand call as "id|command|control field name or -".
struct CommandLog {
    QStringList calls;
    // The closure holds this, so the CommandLog must stay where it is for as long as the callback
    // can be called.
    GenOnCommand callback() {
        return [this](qint64 id, const GenCommand &command, const GenControlPtr &control) {
            // Name and field go into one arg() call, which fills both places in a single pass, so
            // a percent sign in a command name cannot be taken for a marker.
            calls << QStringLiteral("%1|%2|%3")
                         .arg(id)
                         .arg(command.name(), control ? control->fieldName : QStringLiteral("-"));
        };
    }
};
} // namespace

class TestFormsCommand : public QObject {
    Q_OBJECT

private slots:
    void parseValidateText_data();
    void parseValidateText();
    void missingBraceStopsTheScan();
    void unknownCommandIsLoggedAndDropped();
    void manageGoBack_data();
    void manageGoBack();
    void confirmRunsOnlyWhenOkIsPressed();
    void closedPageShowsNothing();
    void hasChanges_data();
    void hasChanges();
};

void TestFormsCommand::parseValidateText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("refresh between words") << "Saved {CMD:REFRESH}and refreshed"
                                           << "Saved and refreshed" << QStringList{"7|REFRESH|btn"};
    // The argument of FOCUS stays part of the command name. Both commands arrive with -1 and no
    // control, although the test delivers with id 7 and a button.
    QTest::newRow("two commands, no message")
        << "{CMD:UPDATE_CONTROLS}{CMD:FOCUS=email}"
        << "" << QStringList{"-1|UPDATE_CONTROLS|-", "-1|FOCUS=email|-"};
    QTest::newRow("unknown command is removed") << "Done{CMD:FLY_AWAY}"
                                                << "Done" << QStringList{};
    // The pieces around the tokens join without a gap, so "a" and "b" become "ab". CLOSE_FORM
    // drops the button while the two refreshing commands keep it.
    QTest::newRow("commands run in text order")
        << "{CMD:REFRESH_LIST}a{CMD:CLOSE_FORM}b{CMD:GO_BACK_REFRESH}"
        << "ab" << QStringList{"-1|REFRESH_LIST|btn", "-1|CLOSE_FORM|-", "-1|GO_BACK_REFRESH|btn"};
    QTest::newRow("list and card commands keep the control")
        << "{CMD:REFRESH_ALL}{CMD:REFRESH_PAGE}{CMD:UPDATE_SINGLE_GEN_CARD}"
        << "" << QStringList{"-1|REFRESH_ALL|btn", "-1|REFRESH_PAGE|btn", "-1|UPDATE_SINGLE_GEN_CARD|btn"};
    QTest::newRow("plain text") << "Nothing to do"
                                << "Nothing to do" << QStringList{};
    // These tokens are still cut out of the text, so the message ends up empty rather than showing
    // them to the user.
    QTest::newRow("commands reserved to pages are not run from answers")
        << "{CMD:SAVE}{CMD:dropdown}{CMD:go_back}{CMD:REFRESH_GEN_CARDS}"
        << "" << QStringList{};
    // The search for the closing brace starts at the token, so the leading "} x " survives
    // unchanged in the message.
    QTest::newRow("brace before the token is not its end") << "} x {CMD:REFRESH}"
                                                           << "} x " << QStringList{"7|REFRESH|btn"};
}

void TestFormsCommand::parseValidateText() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QStringList, calls);
    CommandLog log;
    auto button = GenControl::buttonFunction("Go", nullptr, {.fieldName = "btn"});
    const GenAnswer answer = GenAnswer::read(text);
    // Every row passes the button and id 7, so a "-" or -1 in the expected calls means that the
    // command itself does not carry them on.
    answer.deliver(log.callback(), button, 7);
    QCOMPARE(answer.message, message);
    QCOMPARE(log.calls, calls);
}

void TestFormsCommand::missingBraceStopsTheScan() {
    CommandLog log;
    // Must be set before the call that logs. Qt Test matches the whole text and fails the test if
    // the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "ERROR: missing '}' in 'Hello {CMD:REFRESH'");
    const GenAnswer unclosed = GenAnswer::read("Hello {CMD:REFRESH");
    unclosed.deliver(log.callback(), nullptr);
    QCOMPARE(unclosed.message, QString("Hello {CMD:REFRESH"));
    QVERIFY(log.calls.isEmpty());

    // Tokens before the broken one still run; the debug line shows the text as it stands then.
    QTest::ignoreMessage(QtDebugMsg, "ERROR: missing '}' in 'a b {CMD:FOCUS=x'");
    const GenAnswer broken = GenAnswer::read("a {CMD:CLOSE_FORM}b {CMD:FOCUS=x");
    broken.deliver(log.callback(), nullptr);
    QCOMPARE(broken.message, QString("a b {CMD:FOCUS=x"));
    QCOMPARE(log.calls, QStringList{"-1|CLOSE_FORM|-"});
}

void TestFormsCommand::unknownCommandIsLoggedAndDropped() {
    CommandLog log;
    QTest::ignoreMessage(QtDebugMsg, "ERROR: unknown command 'REFRESHX'");
    // SAVE is reported in the same words as a name that does not exist, and both messages must
    // appear.
    QTest::ignoreMessage(QtDebugMsg, "ERROR: unknown command 'SAVE'");
    const GenAnswer answer = GenAnswer::read("a{CMD:REFRESHX}b{CMD:SAVE}{CMD:FOCUS=name}");
    answer.deliver(log.callback(), nullptr);
    QCOMPARE(answer.message, QString("ab"));
    QCOMPARE(log.calls, QStringList{"-1|FOCUS=name|-"});
}

void TestFormsCommand::manageGoBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("empty") << ""
                           << "" << QStringList{} << QStringList{};
    QTest::newRow("deny shows nothing") << "Not now{CMD:DENY}"
                                        << "DENY" << QStringList{} << QStringList{};
    // CONFIRM stands first in the text, so the result does not depend on the order of the tokens.
    // The remaining "x" is not shown either.
    QTest::newRow("deny wins over confirm") << "{CMD:CONFIRM}x{CMD:DENY}"
                                            << "DENY" << QStringList{} << QStringList{};
    QTest::newRow("confirm asks") << "Leave without saving?{CMD:CONFIRM}"
                                  << "CONFIRM" << QStringList{} << QStringList{"Leave without saving?"};
    QTest::newRow("message") << "Still running{CMD:REFRESH}"
                             << "Still running" << QStringList{"Still running"} << QStringList{};
    QTest::newRow("only other commands") << "{CMD:REFRESH}"
                                         << "" << QStringList{} << QStringList{};
}

void TestFormsCommand::manageGoBack() {
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, questions);
    auto host = std::make_shared<RecordingUiHost>();
    // The host only records a question and nobody answers it here, so the count has to stay 0 even
    // in the confirm row.
    int confirmed = 0;
    QCOMPARE(GenAnswer::read(text).manageGoBack(host, [&] { ++confirmed; }), answer);
    QCOMPARE(host->messages, messages);
    QCOMPARE(host->questions, questions);
    QCOMPARE(confirmed, 0);
}

void TestFormsCommand::confirmRunsOnlyWhenOkIsPressed() {
    auto host = std::make_shared<RecordingUiHost>();
    int confirmed = 0;
    QCOMPARE(GenAnswer::read("Leave?{CMD:CONFIRM}").manageGoBack(host, [&] { ++confirmed; }),
             QString("CONFIRM"));
    QCOMPARE(confirmed, 0);
    // Stands for the user pressing OK; until then the callback must wait with the question.
    QVERIFY(host->confirmLastQuestion());
    QCOMPARE(confirmed, 1);
}

// A page that is not shown changes only what is displayed: the returned answer is the same as for
// a shown page, so the caller can still decide on it.
void TestFormsCommand::closedPageShowsNothing() {
    auto host = std::make_shared<RecordingUiHost>();
    host->shown = false;
    QCOMPARE(GenAnswer::read("Leave?{CMD:CONFIRM}").manageGoBack(host, [] {}), QString("CONFIRM"));
    QCOMPARE(GenAnswer::read("Busy").manageGoBack(host, [] {}), QString("Busy"));
    QVERIFY(host->questions.isEmpty());
    QVERIFY(host->messages.isEmpty());
}

void TestFormsCommand::hasChanges_data() {
    QTest::addColumn<GenControls>("controls");
    QTest::addColumn<bool>("changed");

    // A save button starts with initial value true and value false, so comparing the two without
    // regard to the kind of control would report a change on an untouched form.
    QTest::newRow("save button alone") << GenControls{GenControl::buttonSave()} << false;

    auto edited = GenControl::textField("name", "Acme", "Name");
    edited->value = QString("Acme Ltd");
    QTest::newRow("edited text") << GenControls{GenControl::buttonSave(), edited} << true;

    auto retyped = GenControl::textField("name", "Acme", "Name");
    // Assigning an equal text is no change: what counts is the value, not whether the field was
    // touched.
    retyped->value = QString("Acme");
    QTest::newRow("same text typed again") << GenControls{retyped} << false;

    auto chosen = GenControl::dropdown(std::nullopt, "serverId", QVariant(), "Server");
    chosen->value = qint64(3);
    QTest::newRow("dropdown chosen from nothing") << GenControls{chosen} << true;

    // An invalid QVariant and an empty string are different values here, though both would read as
    // empty text.
    auto cleared = GenControl::textField("note", "", "Note");
    cleared->value = QVariant();
    QTest::newRow("empty text versus absent") << GenControls{cleared} << true;

    auto date = GenControl::dateTimePicker("validUntil", QDateTime(QDate(2024, 1, 2), QTime(3, 4)), "Valid");
    date->value = QDateTime(QDate(2024, 1, 2), QTime(3, 4));
    QTest::newRow("same date") << GenControls{date} << false;

    auto pressed = GenControl::buttonFunction("Go", nullptr);
    // A press alters the button's value but is not an edit the user could lose.
    pressed->value = QVariant::fromValue(ButtonValue(true));
    QTest::newRow("pressed button") << GenControls{pressed} << false;
}

void TestFormsCommand::hasChanges() {
    QFETCH(GenControls, controls);
    QFETCH(bool, changed);
    QCOMPARE(GenControl::hasChanges(controls), changed);
}

QTEST_GUILESS_MAIN(TestFormsCommand)
#include "tst_forms_command.moc"
