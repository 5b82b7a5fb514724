/*
 * Tests the text, switch and check box controls of a form as live widgets, and the validation
 * rules behind them as plain functions. The Form fixture wraps a control description in a widget,
 * ties it to one form state and a recording host, and logs the commands it sends. The tests type,
 * click or move the focus, then compare what the widget shows with the value in the description.
 * Leaving a field starts its validation, whose answer may come later from a callback or a plug-in,
 * so such results are polled. Plug-ins and list forms go into shared registers, and the tests that
 * fill them clear them at their end.
 */
#include "RecordingUiHost.h"
#include "base/TaskWait.h"
#include "controls/BoolControl.h"
#include "controls/Button.h"
#include "controls/PluginRegister.h"
#include "controls/TextFieldControl.h"
#include "controls/TextRules.h"
#include "generator/GenListForm.h"
#include "look/BorderDecorator.h"
#include "look/SymbolButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// A window holding controls of one form, with the form state they register in.
struct Form {
    QWidget window;
    FormState state;
    QStringList commands;
    std::shared_ptr<RecordingUiHost> host = std::make_shared<RecordingUiHost>();

    // Logs a command as id, bar and name, such as "7|REFRESH". The lambda keeps a pointer to this
    // Form, which therefore must stay in place while its controls live.
    GenOnCommand onCommand() {
        return [this](qint64 id, const GenCommand &command, const GenControlPtr &) {
            commands << QString::number(id) + u'|' + command.name();
        };
    }

    ControlInputs inputsFor(const GenControlPtr &control) {
        ControlInputs inputs;
        inputs.control = control;
        inputs.controls = {control};
        inputs.formKey = &state;
        inputs.screen = host;
        // The table name and the field name together form the key under which plug-ins are looked
        // up, and the id 7 comes back in the commands and in the parent id of the pick list.
        inputs.arguments.tableName = QStringLiteral("AdminCompany");
        inputs.arguments.objectId = 7;
        inputs.onCommand = onCommand();
        return inputs;
    }

    TextFieldControl *text(const GenControlPtr &control, bool password = false) {
        // Can only switch the password mode on; a control that has it already keeps it.
        control->isPassword = control->isPassword || password;
        auto *view = new TextFieldControl(inputsFor(control), &window);
        place(view);
        return view;
    }

    BoolControl *yesNo(const GenControlPtr &control) {
        const ControlInputs inputs = inputsFor(control);
        // The two new expressions have unrelated pointer types, so one is cast to the base class
        // to give the conditional a common type.
        BoolControl *view = control->type == GenControlType::switchBox
                                ? static_cast<BoolControl *>(new SwitchBoxControl(inputs, &window))
                                : new CheckBoxControl(inputs, &window);
        place(view);
        return view;
    }

    // Rows start 80 pixels apart whatever the height of the control, so one that is taller would
    // reach into the next row.
    void place(QWidget *view) {
        view->setGeometry(0, next, 400, view->sizeHint().height());
        next += 80;
    }

    // Call it after the last control is added, as the window's height follows from next. The
    // window must be active before the controls can take keyboard focus.
    void show() {
        window.resize(420, next + 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    int next = 0;
};

// Gives null for a multi-line field, whose editor is a QPlainTextEdit.
QLineEdit *lineOf(TextFieldControl *field) {
    return qobject_cast<QLineEdit *>(field->editor());
}

// Only "name" gets a label of its own; other fields are labelled with their field name, which is
// why errors read "code: Taken".
GenControlPtr textControl(const QString &name, GenTextFieldArgs args = {}, const QString &value = QString()) {
    return GenControl::textField(name, value, name == "name" ? QStringLiteral("Name") : name, args);
}

// Takes the text by value, so that the coroutine holds its own copy. It finishes without
// suspending.
QCoro::Task<GenAnswer> answer(QString text) {
    co_return GenAnswer::read(text);
}

// A plug-in answers in the protocol's text.
QCoro::Task<QString> pluginText(QString text) {
    co_return text;
}

// Turns a picked id into a code that is easy to recognise: 42 becomes "R42".
class PickForm : public GenListForm {
public:
    PickForm() : GenListForm(QStringLiteral("AdminReseller")) {}
    QCoro::Task<QString> genGetSearchCode(qint64 objectId) override {
        co_return QStringLiteral("R") + QString::number(objectId);
    }
};
} // namespace

class TestTextField : public QObject {
    Q_OBJECT

private slots:
    void requiredFieldShowsItsErrorInTheLabel();
    void builtInRules_data();
    void builtInRules();
    void inputFilters_data();
    void inputFilters();
    void stepButtons_data();
    void stepButtons();
    void eyeToggleShowsAndMasksTheSameText();
    void multiLineFieldEditsTheValue();
    void invisibleFieldKeepsValueAndPassesFocus();
    void revalidationWhileTyping_data();
    void revalidationWhileTyping();
    void validateCallbackRunsCommandsAndShowsTheRest();
    void beforePluginReplacesTheCallback();
    void pickArrowWritesTheSearchCode();
    void requiredSwitchAndCheckBox();
    void readOnlyCheckBoxIgnoresClicks();
    void tabPassesReadOnlyFieldsBy();
    void switchCallbackWithOnlyACommandShowsNoError();
};

void TestTextField::requiredFieldShowsItsErrorInTheLabel() {
    Form form;
    auto name = textControl("name", {.isNotEmpty = true, .maxLength = 50}, "Acme");
    TextFieldControl *field = form.text(name);
    TextFieldControl *other = form.text(textControl("other"));
    form.show();
    lineOf(field)->setFocus();
    // While focused the cell is filled light blue, white otherwise.
    QCOMPARE(field->decorator()->grab().toImage().pixelColor(5, 40).name(), QStringLiteral("#d5efff"));
    QCOMPARE(other->decorator()->grab().toImage().pixelColor(5, 40).name(), QStringLiteral("#ffffff"));
    QTest::keyClick(lineOf(field), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(lineOf(field), Qt::Key_Backspace);
    // The value follows each key, before the field is left or validated.
    QCOMPARE(name->value.toString(), QString());
    QTest::keyClick(lineOf(field), Qt::Key_Tab);
    // Leaving the field is what starts the validation, so the focus has to arrive at the other
    // field before the error can be expected.
    QTRY_VERIFY(lineOf(other)->hasFocus());
    QTRY_COMPARE(field->getLabel(), QStringLiteral("Name: This field cannot be empty."));
    QVERIFY(field->decorator()->hasError());
    QCOMPARE(field->decorator()->getTextColor(), QColor::fromRgba(0xFFD32F2F));
    // The frame of the cell is painted red too.
    const QImage image = field->decorator()->grab().toImage();
    // Takes the leftmost pixel at half height, which lies on the frame and clear of the corners.
    QCOMPARE(image.pixelColor(0, image.height() / 2).name(), QStringLiteral("#d32f2f"));
    // Typing a value and leaving again clears the error.
    lineOf(field)->setFocus();
    QTest::keyClicks(lineOf(field), "Acme");
    lineOf(other)->setFocus();
    QTRY_COMPARE(field->getLabel(), QStringLiteral("Name"));
}

void TestTextField::builtInRules_data() {
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("email");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("number"); // "whole", "decimal" or "" for a text
    const QString required = QStringLiteral("This field cannot be empty.");
    const QString badEmail = QStringLiteral("This field requires a valid email address.");
    QTest::newRow("required blank") << true << false << 0 << "   " << required << "";
    QTest::newRow("required given") << true << false << 0 << "x"
                                    << ""
                                    << "";
    QTest::newRow("domain without a dot") << true << true << 0 << "ann@example" << badEmail << "";
    QTest::newRow("domain with one dot") << true << true << 0 << "ann@example.be"
                                         << ""
                                         << "";
    QTest::newRow("upper case and plus") << true << true << 0 << "Ann.Lee+x@Mail.Example.com"
                                         << ""
                                         << "";
    QTest::newRow("non-ASCII letters") << true << true << 0 << "zoë@café.be"
                                       << ""
                                       << "";
    QTest::newRow("two at signs") << true << true << 0 << "a@b@c.be" << badEmail << "";
    QTest::newRow("last label with a digit at its end") << true << true << 0 << "a@b.c1" << badEmail << "";
    // An empty optional field passes: the address rule applies only once something has been
    // entered.
    QTest::newRow("optional e-mail left empty") << false << true << 0 << ""
                                                << ""
                                                << "";
    QTest::newRow("optional e-mail wrong") << false << true << 0 << "nope" << badEmail << "";
    // For a text, maxLength limits the number of words, not of characters. The doubled and outer
    // spaces add none, so this text counts three words against a limit of 2.
    QTest::newRow("word count over the limit") << true << false << 2 << " one two  three "
                                               << "Value must have a words count less than or equal to 2."
                                               << "";
    QTest::newRow("word count at the limit") << true << false << 2 << "one two"
                                             << ""
                                             << "";
    const QString tooLarge = QStringLiteral("Value must be at most 2147483647.");
    const QString tooLargeReal = QStringLiteral("Value must be at most 3.4e+38.");
    QTest::newRow("whole number that fits 32 bits") << false << false << 10 << "2147483647"
                                                    << ""
                                                    << "whole";
    // Has ten digits like 2147483647 in the row above, so only comparing the value, not the
    // length, can refuse it.
    QTest::newRow("ten digits beyond 32 bits") << false << false << 10 << "9999999999" << tooLarge << "whole";
    // Twenty digits do not even fit a 64-bit integer. A failed conversion must therefore end in
    // the same error and not pass as if nothing were wrong.
    QTest::newRow("digits beyond 64 bits")
        << false << false << 10 << "99999999999999999999" << tooLarge << "whole";
    QTest::newRow("whole number left empty") << false << false << 10 << ""
                                             << ""
                                             << "whole";
    QTest::newRow("decimal with a comma") << false << false << 13 << "12,50"
                                          << ""
                                          << "decimal";
    // Forty nines come to about 1e40, well beyond the 3.4e38 that a 32-bit real can hold.
    QTest::newRow("decimal beyond 32-bit reals")
        << false << false << 13 << QString(40, u'9') << tooLargeReal << "decimal";
    QTest::newRow("no rule") << false << false << 3 << ""
                             << ""
                             << "";
}

void TestTextField::builtInRules() {
    QFETCH(bool, required);
    QFETCH(bool, email);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, number);
    GenControl control(GenControlType::textField);
    control.isNotEmpty = required;
    control.isEmail = email;
    control.maxLength = maxLength;
    control.isNumeric = !number.isEmpty();
    control.isInt = number == QLatin1String("whole");
    const TextRules::Validator validator = TextRules::validators(control);
    // Without a rule the validator is an empty function, which must not be called. maxLength alone
    // does not create one, as the last row shows with its limit of 3.
    QCOMPARE(bool(validator), required || email || control.isNumeric);
    // No error and no validator both become an empty string, so that one column can stand for
    // either.
    const QString actual = validator ? validator(text).value_or(QString()) : QString();
    QCOMPARE(actual, error);
}

void TestTextField::inputFilters_data() {
    QTest::addColumn<bool>("isInt");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal digits and one point") << false << 0 << "" << 0 << "12.5"
                                                  << "12.5";
    // Refusing the second point does not stop the typing: the 3 that follows is still added,
    // giving "12.53".
    QTest::newRow("decimal second point is refused") << false << 0 << "" << 0 << "12.5.3"
                                                     << "12.53";
    // The point typed at position 2 makes "12..5", of which the longest valid beginning, "12.", is
    // kept. By the same rule "-12" has no valid beginning, so a minus in front empties the field.
    QTest::newRow("second point inside drops the rest") << false << 0 << "12.5" << 2 << "."
                                                        << "12.";
    QTest::newRow("minus after the digits is refused") << false << 0 << "12" << 2 << "-"
                                                       << "12";
    QTest::newRow("minus in front empties the field") << false << 0 << "12" << 0 << "-"
                                                      << "";
    QTest::newRow("integer keeps digits only") << true << 0 << "" << 0 << "1a2-3"
                                               << "123";
    QTest::newRow("numeric ignores the length limit") << false << 3 << "" << 0 << "12345"
                                                      << "12345";
    // A limit of -3 means a plain text field of 3 characters; the rows with 0 or more are numeric,
    // where the limit does not stop the typing.
    QTest::newRow("text stops at its length limit") << false << -3 << "" << 0 << "abcdef"
                                                    << "abc";
    QTest::newRow("decimal typed with a comma") << false << 0 << "" << 0 << "12,50"
                                                << "12,50";
    // A full field refuses the new character itself. Inserting first and trimming the end would
    // give "abXcd" and lose the last letter.
    QTest::newRow("full text refuses an insertion inside") << false << -5 << "abcde" << 2 << "XY"
                                                           << "abcde";
}

void TestTextField::inputFilters() {
    QFETCH(bool, isInt);
    QFETCH(int, maxLength);
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    Form form;
    // A negative limit in the table stands for a plain text field with that limit.
    const bool numeric = maxLength >= 0;
    auto control = textControl(
        "amount", {.isInt = isInt, .isNumeric = numeric, .maxLength = std::abs(maxLength)}, start);
    TextFieldControl *field = form.text(control);
    form.show();
    lineOf(field)->setFocus();
    lineOf(field)->setCursorPosition(cursor);
    QTest::keyClicks(lineOf(field), typed);
    QTEST(field->text(), "shown");
    // The stored value must match the filtered text; otherwise characters that the field refused
    // would still be saved.
    QTEST(control->value.toString(), "shown");
}

// An empty or unreadable text counts as 0, so minus gives "-1" and plus turns "x" into "1".
// Decimal results keep one decimal even when whole, as in "3.0". Minus can lead below zero
// although a typed minus is refused.
void TestTextField::stepButtons_data() {
    QTest::addColumn<bool>("isInt");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("result");
    QTest::newRow("decimal plus on 2") << false << "2" << 1 << "3.0";
    QTest::newRow("decimal plus on empty") << false << "" << 1 << "1.0";
    QTest::newRow("decimal minus on 2.5") << false << "2.5" << -1 << "1.5";
    QTest::newRow("integer minus on empty") << true << "" << -1 << "-1";
    QTest::newRow("integer plus on unreadable") << true << "x" << 1 << "1";
}

void TestTextField::stepButtons() {
    QFETCH(bool, isInt);
    QFETCH(QString, start);
    QFETCH(int, direction);
    Form form;
    auto control = textControl("count", {.isInt = isInt, .isNumeric = true}, start);
    // Set before the view is built, so that the buttons exist when the test asks for them.
    control->showButtons = true;
    TextFieldControl *field = form.text(control);
    form.show();
    Button *button = field->stepButton(direction);
    QVERIFY(button);
    QCOMPARE(button->text(), direction < 0 ? QStringLiteral("-") : QStringLiteral("+"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTEST(field->text(), "result");
    QTEST(control->value.toString(), "result");
    // Set after the view was built, so the button has to look at the control at the moment of the
    // click; the value must stay as it was.
    control->isReadOnly = true;
    QTest::mouseClick(button, Qt::LeftButton);
    QTEST(field->text(), "result");
}

void TestTextField::eyeToggleShowsAndMasksTheSameText() {
    Form form;
    auto control = textControl("password", {.maxLength = 30});
    TextFieldControl *field = form.text(control, true);
    form.show();
    lineOf(field)->setFocus();
    QTest::keyClicks(lineOf(field), "s3cret");
    QCOMPARE(lineOf(field)->echoMode(), QLineEdit::Password);
    QVERIFY(field->eyeToggle());
    QTest::mouseClick(field->eyeToggle(), Qt::LeftButton);
    QCOMPARE(lineOf(field)->echoMode(), QLineEdit::Normal);
    // The symbol names what the next click does: it offers to hide the text while the text is
    // readable.
    QCOMPARE(field->eyeToggle()->symbol(), QStringLiteral("visibility_off"));
    QTest::mouseClick(field->eyeToggle(), Qt::LeftButton);
    QVERIFY(field->isObscured());
    QCOMPARE(field->text(), QStringLiteral("s3cret"));
    QCOMPARE(control->value.toString(), QStringLiteral("s3cret"));
}

void TestTextField::multiLineFieldEditsTheValue() {
    Form form;
    auto control = textControl("address", {.isMultiline = true, .maxLength = 200, .maxLines = 4}, "Rue 1");
    TextFieldControl *field = form.text(control);
    form.show();
    auto *editor = qobject_cast<QPlainTextEdit *>(field->editor());
    QVERIFY(editor);
    // The editor must have room for the four lines of maxLines, plus its own margins.
    QVERIFY(editor->height() > 4 * editor->fontMetrics().lineSpacing());
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // Return must add a line break here rather than leave or submit the field, and the break is
    // stored as "\n".
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "1000 Brussels");
    QCOMPARE(control->value.toString(), QStringLiteral("Rue 1\n1000 Brussels"));
}

void TestTextField::invisibleFieldKeepsValueAndPassesFocus() {
    Form form;
    TextFieldControl *first = form.text(textControl("first"));
    auto hiddenControl = textControl("hidden", {}, "kept");
    hiddenControl->isVisible = false;
    TextFieldControl *hidden = form.text(hiddenControl);
    TextFieldControl *last = form.text(textControl("last"));
    form.show();
    // place asked for a width of 400, so the control itself has to hold on to 1 by 0. It stays in
    // the form state under its name, and its value survives.
    QCOMPARE(hidden->size(), QSize(1, 0));
    QCOMPARE(hidden->text(), QStringLiteral("kept"));
    QCOMPARE(form.state.field("hidden"), hidden);
    lineOf(first)->setFocus();
    QTest::keyClick(lineOf(first), Qt::Key_Tab);
    // Tab goes straight from the first field to the last; focus on an invisible field would leave
    // the user typing into nothing.
    QTRY_VERIFY(lineOf(last)->hasFocus());
    QCOMPARE(hiddenControl->value.toString(), QStringLiteral("kept"));
}

// With limit 0 the field is checked on each key; with a positive limit the error waits until the
// field is left.
void TestTextField::revalidationWhileTyping_data() {
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("errorWhileTyping");
    QTest::newRow("limit 0 re-validates every key") << 0 << true;
    QTest::newRow("limit 10 waits until the field is left") << 10 << false;
}

void TestTextField::revalidationWhileTyping() {
    QFETCH(int, maxLength);
    Form form;
    auto control = textControl("name", {.isNotEmpty = true, .maxLength = maxLength}, "ab");
    TextFieldControl *field = form.text(control);
    form.show();
    lineOf(field)->setFocus();
    lineOf(field)->end(false);
    QTest::keyClick(lineOf(field), Qt::Key_Backspace);
    // The second Backspace empties "ab", so the required rule is broken while the field still has
    // the focus. The result is read without waiting, as nothing may be left to arrive later.
    QTest::keyClick(lineOf(field), Qt::Key_Backspace);
    QTEST(field->hasError(), "errorWhileTyping");
}

void TestTextField::validateCallbackRunsCommandsAndShowsTheRest() {
    Form form;
    auto control = textControl("code");
    control->validate = [](GenControls, ScreenContext) {
        // The part in braces is a command to run, and the text after it is the error to show.
        return answer(QStringLiteral("{CMD:REFRESH}Code taken"));
    };
    TextFieldControl *field = form.text(control);
    TextFieldControl *other = form.text(textControl("other"));
    form.show();
    lineOf(field)->setFocus();
    QTest::keyClicks(lineOf(field), "X1");
    lineOf(other)->setFocus();
    QTRY_COMPARE(field->getLabel(), QStringLiteral("code: Code taken"));
    // REFRESH carries the object id 7, whereas UPDATE_CONTROLS arrives with -1 in the tests below.
    QCOMPARE(form.commands, QStringList{"7|REFRESH"});
}

void TestTextField::beforePluginReplacesTheCallback() {
    // Needs an empty register at the start. Calling a plug-in that is not registered is allowed
    // and gives an empty answer.
    QVERIFY(!PluginRegister::isRegisteredValidate("AdminCompany", "code", true));
    QCOMPARE(waitForTask(PluginRegister::callValidate("AdminCompany", "code", true)), GenAnswer{});
    PluginRegister::registerValidate("AdminCompany", "code", true,
                                     [] { return pluginText(QStringLiteral("{CMD:UPDATE_CONTROLS}Taken")); });
    // The key joins table, field and a suffix, which is "b" when the last argument is true.
    QCOMPARE(PluginRegister::key("AdminCompany", "code", true), QStringLiteral("AdminCompany.code.b"));
    Form form;
    auto control = textControl("code");
    bool callbackRan = false;
    control->validate = [&callbackRan](GenControls, ScreenContext) {
        callbackRan = true;
        return answer(QStringLiteral("from the callback"));
    };
    TextFieldControl *field = form.text(control);
    TextFieldControl *other = form.text(textControl("other"));
    form.show();
    lineOf(field)->setFocus();
    // Nothing was typed: taking the focus and leaving again is enough to start the validation.
    lineOf(other)->setFocus();
    QTRY_COMPARE(field->getLabel(), QStringLiteral("code: Taken"));
    QCOMPARE(form.commands, QStringList{"-1|UPDATE_CONTROLS"});
    QVERIFY(!callbackRan);
    // The register outlives this test, and the later test with a field "code" in the same table
    // would otherwise run this plug-in.
    PluginRegister::clear();
}

void TestTextField::pickArrowWritesTheSearchCode() {
    GenListForm::registerForm(std::make_shared<PickForm>());
    Form form;
    // The recording host opens no page but answers a push with this value, as if the user had
    // picked row 42.
    form.host->pushResult = QVariant::fromValue(qint64(42));
    auto control = textControl("reseller");
    control->childTableName = QStringLiteral("AdminReseller");
    TextFieldControl *field = form.text(control);
    form.show();
    QVERIFY(field->pickArrow());
    QTest::mouseClick(field->pickArrow(), Qt::LeftButton);
    QTRY_COMPARE(field->text(), QStringLiteral("R42"));
    QCOMPARE(control->value.toString(), QStringLiteral("R42"));
    QCOMPARE(form.host->pushes.size(), 1);
    // The pushed list must be in select mode for the child table, with the form's own object id 7
    // as the parent.
    const auto *list = std::get_if<GenListArguments>(&form.host->pushes.first().arguments);
    QVERIFY(list && list->isSelect && list->tableName == QLatin1String("AdminReseller") &&
            list->parentId == 7);
    GenListForm::clearRegisteredAll();
}

void TestTextField::requiredSwitchAndCheckBox() {
    Form form;
    // An invalid QVariant means not answered yet, which breaks the required rule. The check box
    // starts with false, which is an answer, so it passes.
    auto switchControl = GenControl::switchBox("active", QVariant(), "Active");
    switchControl->isNotEmpty = true;
    auto checkControl = GenControl::checkBox("agree", false, "Agree");
    checkControl->isNotEmpty = true;
    BoolControl *switchView = form.yesNo(switchControl);
    BoolControl *checkView = form.yesNo(checkControl);
    form.show();
    QVERIFY(!form.state.validate());
    QCOMPARE(switchView->caption(), QStringLiteral("Active This field cannot be empty."));
    QVERIFY(switchView->decorator()->hasError());
    QVERIFY(!checkView->hasError()); // no counts as a value
    // The first click takes the switch from no value straight to true, and the error goes without
    // a further call to validate.
    QTest::mouseClick(switchView->indicator(), Qt::LeftButton);
    QTRY_VERIFY(!switchView->hasError());
    QCOMPARE(switchControl->value, QVariant(true));
    // The caption is the label, a space and the error, so the space stays when there is no error.
    QCOMPARE(switchView->caption(), QStringLiteral("Active "));
    QVERIFY(form.state.validate());
}

void TestTextField::readOnlyCheckBoxIgnoresClicks() {
    Form form;
    auto control = GenControl::checkBox("agree", false, "Agree");
    control->isReadOnly = true;
    BoolControl *view = form.yesNo(control);
    form.show();
    QTest::mouseClick(view->indicator(), Qt::LeftButton);
    QCOMPARE(control->value, QVariant(false));
    // The indicator is compared as an optional, since a yes/no control can also have no value;
    // here it must still show no.
    QCOMPARE(view->indicator()->value(), std::optional<bool>(false));
}

void TestTextField::switchCallbackWithOnlyACommandShowsNoError() {
    Form form;
    auto control = GenControl::switchBox("sync", false, "Sync");
    control->validate = [](GenControls, ScreenContext) {
        // Once the command is taken out no text is left, and that must count as valid and not as
        // an empty error.
        return answer(QStringLiteral("{CMD:UPDATE_CONTROLS}"));
    };
    BoolControl *view = form.yesNo(control);
    form.show();
    QTest::mouseClick(view->indicator(), Qt::LeftButton);
    QTRY_COMPARE(form.commands, QStringList{"-1|UPDATE_CONTROLS"});
    QVERIFY(!view->hasError());
    QCOMPARE(view->caption(), QStringLiteral("Sync "));
}

// Two read-only controls, a text field and a check box, stand between the first and the last
// field, and one Tab has to pass both.
void TestTextField::tabPassesReadOnlyFieldsBy() {
    Form form;
    TextFieldControl *first = form.text(textControl("first"));
    auto readOnly = textControl("code", {.isReadOnly = true}, "C1");
    TextFieldControl *code = form.text(readOnly);
    auto box = GenControl::make(GenControlType::checkBox, {.fieldName = "locked", .isReadOnly = true});
    form.yesNo(box);
    TextFieldControl *last = form.text(textControl("last"));
    form.show();
    first->editor()->setFocus();
    QTest::keyClick(first->editor(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), last->editor());
    // Still reachable by a click, to select and copy its text.
    QTest::mouseClick(code->editor(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), code->editor());
}

QTEST_MAIN(TestTextField)
#include "tst_textfield.moc"
