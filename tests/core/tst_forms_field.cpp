/*
 * Checks how a flat list of controls is divided into rows and sticks, how typed values are read
 * from and written to controls, and what the ready-made field and card builders return. Rows and
 * sticks are not nested objects: begin and finish calls put marker controls into the same list,
 * paired by the number at the end of their names, and a finish call looks back for its marker. So
 * begin, content and finish must come in that order. A misplaced finish call leaves a red text in
 * the list, while reading or setting a missing control raises GenFieldError.
 */
#include "base/TaskWait.h"
#include "generator/Field.h"
#include "generator/FieldCommon.h"
#include "generator/GenFieldError.h"
#include "generator/Items.h"
#include "generator/Maps.h"
#include "generator/UiTools.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {
QStringList names(const GenControls &list) {
    QStringList result;
    for (const auto &c : list)
        result << c->fieldName;
    return result;
}

// Joins the kinds of all controls into one line, so a whole layout, markers included, can be
// compared as a single text.
QString kinds(const GenControls &list) {
    QStringList result;
    for (const auto &c : list)
        result << enumName(c->type);
    return result.join(' ');
}

// Takes the digits after the last underscore, so "finishRow_12" gives 12. Text that is not a
// number gives 0.
int indexOf(const QString &markerName) {
    return markerName.mid(markerName.lastIndexOf('_') + 1).toInt();
}

GenControlPtr field(const QString &name) {
    return GenControl::textField(name, "", name);
}

// Returns the message of a GenFieldError, or a fixed text when the call returns normally, so a
// missing error shows up as a readable mismatch. Any other exception passes through and fails the
// test.
QString raisedBy(const std::function<void()> &call) {
    try {
        call();
    } catch (const GenFieldError &error) {
        return error.message();
    }
    return QStringLiteral("<nothing raised>");
}

// Both JSON texts are optional. The placeholder test sets only the one for storage and expects the
// absent email one to read back as an empty string.
struct Company : AdminRecord {
    QString cloudStorageProvider;
    std::optional<QString> cloudStorageJson;
    QString emailProvider;
    std::optional<QString> emailJson;
};
} // namespace

class TestFormsField : public QObject {
    Q_OBJECT

private slots:
    void rowOfOneControlIsNoRow();
    void rowWidths_data();
    void rowWidths();
    void finishRowErrors_data();
    void finishRowErrors();
    void stickOfOneRowIsDissolved();
    void stickOfTwoRowsMarksFirstAndLastRow();
    void stickOfLinesKeepsControlsOutsideRows();
    void finishStickErrors_data();
    void finishStickErrors();
    void addSeparatorReplacesTrailingSeparator();
    void gettersOnWrongKindsRaise();
    void gettersOnMissingControlsRaise();
    void floatGetNormalises_data();
    void floatGetNormalises();
    void integerGet_data();
    void integerGet();
    void settersSetValueAndPreviousValue();
    void numberControlsShowZeroAsEmpty();
    void commonFields();
    void cloudStorageAndEmailUsesPlaceholders();
    void cardShowsSynchronizeState();
    void constantTables();
};

// A row needs at least two controls. With one, finishRow() takes the begin marker out again and
// adds no finish marker, so the control keeps its full width and the one before it is untouched.
void TestFormsField::rowOfOneControlIsNoRow() {
    GenControls list{field("before")};
    Field::beginRow(list);
    list << field("only");
    Field::finishRow(list);
    QCOMPARE(names(list), QStringList({"before", "only"}));
    QCOMPARE(list.last()->widthPercentage, 100.0);
}

void TestFormsField::rowWidths_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<double>("width");
    QTest::newRow("two") << 2 << true << 50.0;
    // 100 divided by 3 is cut to 33, so three controls fill 99 percent and can never exceed the
    // line.
    QTest::newRow("three cut to whole") << 3 << true << 33.0;
    // Without resizing, the markers are still added but each control keeps the width of 100 it was
    // built with.
    QTest::newRow("three kept") << 3 << false << 100.0;
}

void TestFormsField::rowWidths() {
    QFETCH(int, count);
    QFETCH(bool, resize);
    QFETCH(double, width);
    GenControls list;
    Field::beginRow(list);
    for (int i = 0; i < count; ++i)
        list << field(QString::number(i));
    Field::finishRow(list, resize);
    // The two extra entries are the begin and finish markers around the controls.
    QCOMPARE(list.size(), count + 2);
    QVERIFY(list.first()->fieldName.startsWith("beginRow_"));
    // The finish marker repeats the number of its begin marker, which is what ties the pair
    // together.
    QCOMPARE(list.last()->fieldName, "finishRow_" + QString::number(indexOf(list.first()->fieldName)));
    QCOMPARE(list.last()->type, GenControlType::row);
    for (int i = 1; i <= count; ++i)
        QCOMPARE(list[i]->widthPercentage, width);
}

void TestFormsField::finishRowErrors_data() {
    QTest::addColumn<GenControls>("list");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("markerPosition");
    QTest::addColumn<int>("markerIndex"); // -1: a fresh number from the counter
    // markerPosition is where the finish marker must land: after the two fields at 0 and 1, so at
    // 2, with the error text behind it at 3.
    QTest::newRow("no row") << GenControls{field("a"), field("b")} << "Error finishRow() : no beginRow found"
                            << 2 << -1;
    // Looking back from "c", the nearest row marker is a finish marker, so no row is open. The
    // earlier, complete row does not help.
    QTest::newRow("previous row already finished")
        << GenControls{Field::row("beginRow_1"), field("a"), field("b"), Field::row("finishRow_1"),
                       field("c")}
        << "Error finishRow() : the previous row 'finishRow_1' is not a 'beginRow_'" << 5 << -1;
    // "x" gives no number to repeat, so the finish marker must take a fresh one.
    QTest::newRow("index not a number")
        << GenControls{Field::row("beginRow_x"), field("a"), field("b")}
        << "Error finishRow() : the previous row 'beginRow_x' does not end with a "
           "valid index"
        << 3 << -1;
    // The begin marker is found and its number is readable, so the finish marker still gets 4
    // although the row is reported as faulty.
    QTest::newRow("stick inside the row")
        << GenControls{Field::row("beginRow_4"), field("a"), Field::stick("beginStick_5"), field("b")}
        << "Error finishRow() : there is a GenControl.stick() between beginRow and finishRow" << 4 << 4;
}

void TestFormsField::finishRowErrors() {
    QFETCH(GenControls, list);
    QFETCH(QString, error);
    QFETCH(int, markerPosition);
    QFETCH(int, markerIndex);
    // Draws a number from the shared counter to learn where it stands: if this call gets 10, the
    // next one taken is 11. Nothing else may draw a number before finishRow() does.
    const int next = Field::takeMarkerIndex() + 1;
    Field::finishRow(list);
    // Even on an error the finish marker is added, followed by the text that explains the fault;
    // the controls already in the list all stay.
    QCOMPARE(list.size(), markerPosition + 2);
    QVERIFY(list[markerPosition]->fieldName.startsWith("finishRow_"));
    const GenControlPtr text = list.last();
    QCOMPARE(text->type, GenControlType::text);
    QCOMPARE(text->label, error);
    QCOMPARE(text->textStyle->color, std::optional<GenColor>(kColorRed));
    QCOMPARE(list[markerPosition]->fieldName,
             "finishRow_" + QString::number(markerIndex < 0 ? next : markerIndex));
}

// One row needs no stick, so both stick markers vanish. The row's own markers change from row to
// endRow, on the begin side as well as on the finish side.
void TestFormsField::stickOfOneRowIsDissolved() {
    GenControls list;
    Field::beginStick(list);
    Field::beginRow(list);
    list << field("a") << field("b");
    Field::finishRow(list);
    Field::finishStick(list);
    QCOMPARE(kinds(list), QString("endRow textField textField endRow"));
}

void TestFormsField::stickOfTwoRowsMarksFirstAndLastRow() {
    GenControls list;
    Field::beginStick(list);
    // Three rows, so that one lies in the middle: the first gets startRow markers, the last endRow
    // markers, and the one between keeps plain row markers.
    for (int r = 0; r < 3; ++r) {
        Field::beginRow(list);
        list << field("a") << field("b");
        Field::finishRow(list);
    }
    Field::finishStick(list);
    QCOMPARE(kinds(list), QString("stick startRow textField textField startRow row textField textField row "
                                  "endRow textField textField endRow stick"));
    // The stick pair shares its number, although the rows inside have taken numbers of their own
    // since beginStick().
    QCOMPARE(indexOf(list.last()->fieldName), indexOf(list.first()->fieldName));
    QVERIFY(list.last()->fieldName.startsWith("finishStick_"));
}

// Here too the stick holds a single row, but "a" and "d" are lines beside it, so the stick markers
// stay.
void TestFormsField::stickOfLinesKeepsControlsOutsideRows() {
    GenControls list;
    Field::beginStick(list);
    list << field("a");
    Field::beginRow(list);
    list << field("b") << field("c");
    Field::finishRow(list);
    list << field("d");
    Field::finishStick(list);
    // The row is neither first nor last: its markers stay plain rows.
    QCOMPARE(kinds(list), QString("stick textField row textField textField row textField stick"));
}

void TestFormsField::finishStickErrors_data() {
    QTest::addColumn<GenControls>("list");
    QTest::addColumn<QString>("error");
    QTest::newRow("no stick") << GenControls{field("a"), field("b")}
                              << "Error finishStick() : no beginStick found";
    // The last row marker above the end is a begin marker, which means that finishRow() was not
    // called before finishStick().
    QTest::newRow("open row")
        << GenControls{Field::stick("beginStick_1"), Field::row("beginRow_2"), field("a")}
        << "Error finishStick() : expecting a finishRow() above the finishStick() and not a "
           "row 'beginRow_2'";
    // Going up from the last finishRow_2, the next row marker has to be a begin marker; a second
    // finish marker there leaves the row without a start.
    QTest::newRow("row closed twice")
        << GenControls{Field::stick("beginStick_1"), Field::row("finishRow_2"), field("a"),
                       Field::row("finishRow_2")}
        << "Error finishStick() : expecting a beginRow() before a finishRow() and not a row 'finishRow_2'";
    // The only stick marker is a finish marker, so there is no open stick left to close.
    QTest::newRow("stick already finished")
        << GenControls{Field::stick("finishStick_1"), field("a"), field("b")}
        << "Error finishStick() : the previous stick 'finishStick_1' is not a "
           "'beginStick_'";
    // Nothing follows the underscore, and an empty text is no valid number.
    QTest::newRow("index not a number")
        << GenControls{Field::stick("beginStick_"), field("a"), field("b")}
        << "Error finishStick() : the previous stick 'beginStick_' does not end "
           "with a valid index";
}

void TestFormsField::finishStickErrors() {
    QFETCH(GenControls, list);
    QFETCH(QString, error);
    // Taken before the call because finishStick() changes the list in place. It must then have
    // grown by the finish marker and the error text.
    const qsizetype before = list.size();
    Field::finishStick(list);
    QCOMPARE(list.size(), before + 2);
    QVERIFY(list[before]->fieldName.startsWith("finishStick_"));
    QCOMPARE(list[before]->type, GenControlType::stick);
    QCOMPARE(list.last()->label, error);
    QCOMPARE(list.last()->textStyle->color, std::optional<GenColor>(kColorRed));
}

void TestFormsField::addSeparatorReplacesTrailingSeparator() {
    GenControls list{field("a")};
    Field::addSeparator(list, "First");
    // With no field added between the two calls, the second separator takes the place of the first
    // instead of standing below it.
    Field::addSeparator(list, "Second");
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.last()->type, GenControlType::separator);
    QCOMPARE(list.last()->label, QString("Second"));
    // The name begins like that of a row marker but the type is separator, so the name alone does
    // not tell the two apart.
    QVERIFY(list.last()->fieldName.startsWith("beginRow_"));
    // With an empty list there is no last control to compare with, and the separator is simply
    // added.
    GenControls empty;
    Field::addSeparator(empty, "Only");
    QCOMPARE(empty.size(), 1);
}

void TestFormsField::gettersOnWrongKindsRaise() {
    // Three controls with values of different kinds, so that each getter can be pointed at one it
    // must refuse and at one it must accept.
    const GenControls list{
        Field::booleanControl(true, "active", "Active"), Field::stringControl("name", "Name", 50, "Acme"),
        Field::dateControl(QDateTime(QDate(2024, 5, 1), QTime(0, 0)), "validUntil", "Valid")};
    // The key type picks the getter at compile time, but what the control really holds is known
    // only at run time. The message names the getter, the field and the value found.
    QCOMPARE(raisedBy([&] { Field::stringGet(list, TextKey{"active"}); }),
             QString("stringGet(active) : control.value true is not a String"));
    QCOMPARE(raisedBy([&] { Field::booleanGet(list, FlagKey{"name"}); }),
             QString("booleanGet(name) : control.value Acme is not a boolean"));
    QCOMPARE(raisedBy([&] { Field::dateGet(list, DateKey{"name"}); }),
             QString("dateGet(name) : control.value Acme is not a DateTime?"));
    QCOMPARE(Field::stringGet(list, TextKey{"name"}), QString("Acme"));
    QVERIFY(Field::booleanGet(list, FlagKey{"active"}));
    QCOMPARE(Field::dateGet(list, DateKey{"validUntil"}),
             std::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(0, 0))));
}

// A key the form has no control for is a fault of the screen: every getter and setter says so,
// none answers an empty value that a save would store. Looking a control up is not reading it.
void TestFormsField::gettersOnMissingControlsRaise() {
    GenControls list{GenControl::dropdown(std::nullopt, "serverId", qint64(12), "Server"),
                     GenControl::dateTimePicker("validUntil", QDateTime(), "Valid")};
    QVERIFY(!Field::getControl(list, "missing"));
    QCOMPARE(Field::getControlIndex(list, "validUntil"), std::optional<qsizetype>(1));
    QVERIFY(!Field::getControlIndex(list, "missing"));
    const QString missing("the form has no field missing");
    QCOMPARE(raisedBy([&] { Field::getControlValue(list, TextKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::control(list, TextKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::stringGet(list, TextKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::booleanGet(list, FlagKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::dateGet(list, DateKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::floatGet(list, AmountKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::integerGet(list, CountKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::dropdownGet(list, ChoiceKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::recordGet(list, RecordKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::stringSet(list, "ignored", TextKey{"missing"}); }), missing);
    QCOMPARE(raisedBy([&] { Field::integerSet(list, CountKey{"missing"}, 1); }), missing);
    // The refused setters must not have added a control for the missing name.
    QCOMPARE(list.size(), 2);
    // Present but empty is no fault.
    QVERIFY(!Field::dateGet(list, DateKey{"validUntil"}));
    // The same stored number comes back as the text "12" from dropdownGet() and as a 64-bit number
    // from recordGet().
    QCOMPARE(Field::dropdownGet(list, ChoiceKey{"serverId"}), QString("12"));
    QCOMPARE(Field::recordGet(list, RecordKey{"serverId"}), qint64(12));
    QCOMPARE(Field::dropdownGet(list, ChoiceKey{"validUntil"}), QString());
}

void TestFormsField::floatGetNormalises_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("number");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("logged");
    // A lone comma is read as the decimal sign. The control's text is rewritten with a point, so
    // later readers find the plain form.
    QTest::newRow("comma decimal") << QVariant("12,5") << 12.5 << QVariant("12.5") << "";
    // In this row and the next, the sign that comes last is the decimal one and the other is
    // dropped, so both texts end as 1234.56.
    QTest::newRow("European thousands") << QVariant("1.234,56") << 1234.56 << QVariant("1234.56") << "";
    QTest::newRow("English thousands") << QVariant("1,234.56") << 1234.56 << QVariant("1234.56") << "";
    // An empty text and the word "null" count as zero without a log line, and the control's text
    // is left as it is.
    QTest::newRow("empty") << QVariant("") << 0.0 << QVariant("") << "";
    QTest::newRow("null text") << QVariant("null") << 0.0 << QVariant("null") << "";
    // Unlike a missing control, a text that cannot be read raises nothing: it is logged, the
    // result is 0 and the text stays for the user to correct.
    QTest::newRow("not a number") << QVariant("abc") << 0.0 << QVariant("abc")
                                  << "ERR:floatGet(amount) : control.value abc cannot be parsed to double";
    QTest::newRow("infinity is no amount")
        << QVariant("inf") << 0.0 << QVariant("inf")
        << "ERR:floatGet(amount) : control.value inf cannot be parsed to double";
    // The number is used as it is, yet logged as an error, because these controls are expected to
    // hold text.
    QTest::newRow("number instead of text") << QVariant(7.5) << 7.5 << QVariant(7.5)
                                            << "ERR:floatGet(amount) : control.value 7.5 is not a String";
}

void TestFormsField::floatGetNormalises() {
    QFETCH(QVariant, value);
    QFETCH(double, number);
    QFETCH(QVariant, stored);
    QFETCH(QString, logged);
    auto control = GenControl::textField("amount", "", "Amount");
    control->value = value;
    // Set only for rows that log, since Qt Test fails a test whose expected message never comes.
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, logged.toUtf8().constData());
    // The list is a temporary, but it shares the control, so the rewritten text can be seen
    // through the pointer kept here.
    QCOMPARE(Field::floatGet({control}, AmountKey{"amount"}), number);
    QCOMPARE(control->value, stored);
}

void TestFormsField::integerGet_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("logged");
    QTest::newRow("whole") << QVariant("42") << qint64(42) << "";
    // The fraction is cut off and not rounded: 42.9 gives 42, not 43.
    QTest::newRow("decimals dropped") << QVariant("42.9") << qint64(42) << "";
    QTest::newRow("empty") << QVariant("") << qint64(0) << "";
    // Larger than the 32-bit limit of 2147483647, so the value has to stay 64 bits wide all the
    // way through.
    QTest::newRow("large") << QVariant("9000000000") << qint64(9000000000) << "";
    QTest::newRow("not a number") << QVariant("x1") << qint64(0)
                                  << "ERR:integerGet(count) : control.value x1 cannot be parsed to int";
    QTest::newRow("number instead of text")
        << QVariant(qint64(5)) << qint64(5) << "ERR:integerGet(count) : control.value 5 is not a String";
}

void TestFormsField::integerGet() {
    QFETCH(QVariant, value);
    QFETCH(qint64, number);
    QFETCH(QString, logged);
    auto control = Field::integerControl("count", "# devices", 0);
    // Overwrites the start value, so each row can hold a kind of value that integerControl()
    // itself would not produce.
    control->value = value;
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, logged.toUtf8().constData());
    QCOMPARE(Field::integerGet({control}, CountKey{"count"}), number);
}

void TestFormsField::settersSetValueAndPreviousValue() {
    GenControls list{Field::stringControl("name", "Name", 50, "Acme"),
                     Field::integerControl("count", "# devices", 3)};
    Field::stringSet(list, "Beta", TextKey{"name"});
    Field::integerSet(list, CountKey{"count"}, 12);
    QCOMPARE(list[0]->value, QVariant("Beta"));
    QCOMPARE(list[0]->previousValue, QVariant("Beta"));
    // The setters move value and previousValue together, but initialValue keeps what the control
    // was built with.
    QCOMPARE(list[0]->initialValue, QVariant("Acme"));
    // The number is stored as text, because integerGet() expects a text and logs an error for
    // anything else.
    QCOMPARE(list[1]->value, QVariant("12"));
    QCOMPARE(list[1]->previousValue, QVariant("12"));
    QCOMPARE(list.size(), 2);
}

void TestFormsField::numberControlsShowZeroAsEmpty() {
    // Zero gives an empty field, which fits the getters: they read an empty text back as 0.
    QCOMPARE(Field::floatControl("price", "Price", 0)->value, QVariant(""));
    // Amounts are written with two decimals, so 12.5 becomes "12.50".
    QCOMPARE(Field::floatControl("price", "Price", 12.5)->value, QVariant("12.50"));
    QCOMPARE(Field::floatControl("price", "Price", 12.5)->maxLength, 13);
    QCOMPARE(Field::integerControl("count", "# devices", 0)->value, QVariant(""));
    const auto count = Field::integerControl("count", "# devices", 7);
    QCOMPARE(count->value, QVariant("7"));
    QVERIFY(count->isInt && count->isNumeric);
    QCOMPARE(count->maxLength, 10);
    // The selected value comes first and the field name second. Only the name is displayed, where
    // GenControl::dropdown() shows code and name.
    const auto dropdown = Field::dropdownNameControl("a", "kind", {{"a", "A"}}, "Kind");
    QCOMPARE(dropdown->dropdownDisplayList, GenDropdownDisplay::name);
    QCOMPARE(dropdown->dropdownDisplayControl, GenDropdownDisplay::name);
    QCOMPARE(Field::explanations("x")->textStyle->fontSize, std::optional<double>(12));
    QCOMPARE(Field::textTitle("T", std::nullopt)->textAlign, GenTextAlign::center);
}

void TestFormsField::commonFields() {
    // An empty country falls back to BE and an empty language to fr, while a given code is kept as
    // it is.
    QCOMPARE(FieldCommon::vatCountry("")->value, QVariant("BE"));
    QCOMPARE(FieldCommon::vatCountry("NL")->value, QVariant("NL"));
    QCOMPARE(FieldCommon::language("")->value, QVariant("fr"));
    QCOMPARE(FieldCommon::language("nl")->value, QVariant("nl"));
    QCOMPARE(FieldCommon::language("")->label, QString("Language *"));
    // Unlike floatControl(), a discount shows zero as "0.0", and it has one decimal instead of
    // two.
    QCOMPARE(FieldCommon::discount(0)->value, QVariant("0.0"));
    QCOMPARE(FieldCommon::discount(12.5)->value, QVariant("12.5"));
    QCOMPARE(FieldCommon::discount(3)->value, QVariant("3.0"));
    // An absent comment becomes an empty text and not an invalid QVariant; the two are different
    // values when compared.
    QCOMPARE(FieldCommon::companyComment(std::nullopt)->value, QVariant(""));
    const auto name = FieldCommon::name("Acme");
    // The star in the label goes with isNotEmpty: the user sees that the field is required and the
    // check enforces it.
    QCOMPARE(name->label, QString("Name *"));
    QVERIFY(name->isNotEmpty);
    QCOMPARE(name->maxLength, 50);
    const auto email = FieldCommon::email("a@b.be");
    QVERIFY(email->isEmail && email->isNotEmpty);
    QCOMPARE(email->maxLength, 100);
    const auto address = FieldCommon::address("");
    QVERIFY(address->isMultiline);
    QCOMPARE(address->maxLines, std::optional<int>(4));
}

void TestFormsField::cloudStorageAndEmailUsesPlaceholders() {
    // The email fields are left unset, so the test also covers a company that has chosen no email
    // provider.
    Company company;
    company.cloudStorageProvider = "AzureFile";
    company.cloudStorageJson = "{}";
    const GenControls list = FieldCommon::cloudStorageAndEmail(company);
    // Two blocks of the same shape: a stick around a dropdown and a JSON field, then an example
    // text. That puts the examples at positions 4 and 9.
    QCOMPARE(kinds(list), QString("stick dropdown textField stick text stick dropdown textField stick text"));
    QCOMPARE(Field::dropdownGet(list, ChoiceKey{"cloudStorageProvider"}), QString("AzureFile"));
    QCOMPARE(Field::stringGet(list, TextKey{"cloudStorageJson"}), QString("{}"));
    QCOMPARE(Field::stringGet(list, TextKey{"emailJson"}), QString());
    QCOMPARE(Field::getControl(list, "emailJson")->maxLines, std::optional<int>(5));
    QVERIFY(list[4]->label.startsWith("Example for AzureFile:"));
    // The company has no email provider, and an example is shown all the same.
    QVERIFY(list[9]->label.startsWith("Example for Mailgun:"));
    for (const int i : {4, 9}) {
        const QString example = list[i]->label;
        // Placeholders in angle brackets, so nobody mistakes them for working values.
        QVERIFY2(example.count('<') >= 2, qPrintable(example));
        // The example is a heading followed by JSON, so parsing starts at the first brace. Broken
        // JSON gives a null document, which the next check catches because that is no object.
        const QJsonDocument json = QJsonDocument::fromJson(example.mid(example.indexOf('{')).toUtf8());
        QVERIFY2(json.isObject(), qPrintable(example));
        QVERIFY(json.object().value("token").toString().startsWith('<'));
    }
}

void TestFormsField::cardShowsSynchronizeState() {
    AdminRecord record;
    // Becomes the id of the card, so a click can be traced back to this record.
    record.externalIntId = 812;
    const GenCard plain = Field::card("Acme", "", record);
    QCOMPARE(plain.id, 812);
    // Nothing is waiting to be synchronized, so there is no icon column, and the empty second text
    // adds no control.
    QCOMPARE(plain.columns.size(), 1);
    QCOMPARE(plain.columns.first().controls.size(), 1);
    QCOMPARE(plain.columns.first().controls.first()->textStyle->fontSize, std::optional<double>(16));

    // The flag brings in the second column with the icon, and the error text decides its colour
    // and what it answers.
    record.isToSynchronize = true;
    record.synchronizeError = "Server refused";
    const GenControls buttons{GenControl::buttonFunction("A", nullptr),
                              GenControl::buttonFunction("B", nullptr)};
    const GenCard card = Field::card("Acme", "Brussels", record, buttons);
    // Both texts come first, then the buttons between row markers.
    QCOMPARE(kinds(card.columns.first().controls), QString("text text row button button row"));
    // The card shares the caller's button objects and makes them small in place, so buttons passed
    // to it look small wherever else they are used.
    QVERIFY(buttons.first()->isSmall);
    QCOMPARE(card.columns.size(), 2);
    QCOMPARE(card.columns[1].width, 22);
    QCOMPARE(card.columns[1].widthType, WidthType::fixedPixels);
    const GenControlPtr icon = card.columns[1].controls.first();
    QCOMPARE(icon->fieldName, QString("synchronizeIcon"));
    QCOMPARE(icon->initialValue.value<GenIcon>().color, std::optional<GenColor>(kColorRed));
    QVERIFY(icon->validate);
    // Pressing the red icon answers with the synchronization error; that takes neither controls
    // nor a host.
    QCOMPARE(waitForTask(icon->validate({}, nullptr)), GenAnswer::say("Server refused"));

    // Without an error text there is nothing to tell, so the icon gets no action and takes another
    // colour than red.
    const GenControlPtr calm = Field::toSynchronizeIcon("");
    QVERIFY(!calm->validate);
    QCOMPARE(calm->initialValue.value<GenIcon>().color, std::optional<GenColor>(0xFF0079CC));
    QCOMPARE(calm->initialValue.value<GenIcon>().size, std::optional<double>(20));
}

void TestFormsField::constantTables() {
    QCOMPARE(Items::names().size(), 5);
    // Names are an ordered list read by position, so inserting an entry before this one breaks the
    // check; frequencies and prices are looked up by key.
    QCOMPARE(Items::names().at(3), std::make_pair(QString("OV.MONO"), QString("Mono Device")));
    QCOMPARE(Items::frequencies().value("OV.MULTI"), 3);
    QCOMPARE(Items::prices().value("OV.MONO"), 240.0);
    // Asks contains() because value() would answer 0 for a missing key too and could not show that
    // the entry is absent.
    QVERIFY(!Items::prices().contains(""));
    QCOMPARE(Maps::dbTypes().at(2).first, QString("dravel"));
    QCOMPARE(Maps::billFrequencies().last(), std::make_pair(QString("4"), QString("three years")));
    QCOMPARE(Maps::frequencies().at(3).second, QString("Every 2 minutes (recommended)"));
    QCOMPARE(UiTools::genFormError("Broken").first()->label, QString("Broken"));
}

QTEST_GUILESS_MAIN(TestFormsField)
#include "tst_forms_field.moc"
