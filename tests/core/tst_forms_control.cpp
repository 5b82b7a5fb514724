/*
 * Checks the values that freshly built controls and argument objects start with, and the text
 * forms of controls, enums and arguments. The GenControl factory functions each set a kind, a
 * field name, a label and a set of values, and toString() puts those together in a fixed order.
 * ButtonValue wraps the flag of a button so that it can be held in a QVariant beside texts, dates
 * and numbers. The expected texts are compared exactly, so a change in spacing or in an enum name
 * shows up here.
 */
#include "generator/GenArguments.h"
#include "generator/GenCard.h"
#include "generator/GenControl.h"

#include <QCoro/QCoroTask>
#include <QtTest>

class TestFormsControl : public QObject {
    Q_OBJECT

private slots:
    void textForm_data();
    void textForm();
    void buttonValueEqualityAndHash();
    void constructorsSetTheirKindAndValues();
    void enumNamesAreTheTextNames_data();
    void enumNamesAreTheTextNames();
    void argumentTextForms();
    void initGenArgumentsHideTheTitleBar();
};

void TestFormsControl::textForm_data() {
    QTest::addColumn<GenControlPtr>("control");
    QTest::addColumn<QString>("expected");
    // The order is the quoted field name, the kind, the label and then the value, with single
    // spaces between them.
    QTest::newRow("text field") << GenControl::textField("name", "Acme", "Name")
                                << "'name' textField Name Acme";
    QTest::newRow("switch") << GenControl::switchBox("active", true, "Active")
                            << "'active' switchBox Active true";
    // No value at all is written as "null", which keeps it apart from an empty text.
    QTest::newRow("absent value") << GenControl::dropdown(std::nullopt, "companyId", QVariant(), "Company")
                                  << "'companyId' dropdown Company null";
    // The value is ButtonValue(false), whose text is empty, so the line ends in a space. The
    // initial value is true and would have printed "selected".
    QTest::newRow("save button shows its current value")
        << GenControl::buttonSave() << "'btnSave' button Save ";
    // separator() takes the label first and the field name second, the other way round from
    // textField().
    QTest::newRow("separator") << GenControl::separator("Billing", "sep") << "'sep' separator Billing null";
}

void TestFormsControl::textForm() {
    QFETCH(GenControlPtr, control);
    QFETCH(QString, expected);
    QCOMPARE(control->toString(), expected);
}

void TestFormsControl::buttonValueEqualityAndHash() {
    QCOMPARE(ButtonValue(true), ButtonValue(true));
    QVERIFY(ButtonValue(true) != ButtonValue(false));
    QCOMPARE(qHash(ButtonValue(true)), qHash(ButtonValue(true)));
    // The hash is that of the bare flag with the same seed, so equal button values hash alike
    // under any seed.
    QCOMPARE(qHash(ButtonValue(true), 7), qHash(true, 7));
    QCOMPARE(ButtonValue(true).toString(), QString("selected"));
    QCOMPARE(ButtonValue(false).toString(), QString());
    // Held in a control's value, the comparison must still be by flag, not by identity.
    QCOMPARE(QVariant::fromValue(ButtonValue(true)), QVariant::fromValue(ButtonValue(true)));
    QVERIFY(QVariant::fromValue(ButtonValue(true)) != QVariant::fromValue(ButtonValue(false)));
    // The type counts as well as the flag: a button value in a QVariant is not equal to a plain
    // bool that is also false.
    QVERIFY(QVariant::fromValue(ButtonValue(false)) != QVariant(false));
}

void TestFormsControl::constructorsSetTheirKindAndValues() {
    // The start value is also copied to previousValue. buttonType is childTable although this is
    // no button, so that member alone does not identify a child table button.
    const auto dropdown = GenControl::dropdown(GenDropdownItems{{"a", "A"}}, "kind", "a", "Kind");
    QCOMPARE(dropdown->dropdownDisplayList, GenDropdownDisplay::codeAndName);
    QCOMPARE(dropdown->dropdownDisplayControl, GenDropdownDisplay::codeAndName);
    QCOMPARE(dropdown->buttonType, GenButtonType::childTable);
    QCOMPARE(dropdown->previousValue, QVariant("a"));
    QCOMPARE(dropdown->widthPercentage, 100.0);
    QVERIFY(dropdown->isVisible);

    // The initial value is true while value and previousValue are false, so these differ before
    // anyone presses the button.
    const auto save = GenControl::buttonSave();
    QCOMPARE(save->buttonType, GenButtonType::save);
    QCOMPARE(save->initialValue, QVariant::fromValue(ButtonValue(true)));
    QCOMPARE(save->value, QVariant::fromValue(ButtonValue(false)));
    QCOMPARE(save->previousValue, QVariant::fromValue(ButtonValue(false)));
    QCOMPARE(*save->buttonStyle, ButtonStyles::mainStyles());
    QVERIFY(save->icon.has_value());

    // Unlike the save button, this one starts with an initial value of false and takes the other
    // button style.
    const auto child = GenControl::buttonChildTable("AdminDatabase", "Databases", {.parentId = 12});
    QCOMPARE(child->buttonType, GenButtonType::childTable);
    QCOMPARE(child->childTableName, QString("AdminDatabase"));
    QCOMPARE(child->parentId, 12);
    QCOMPARE(child->initialValue, QVariant::fromValue(ButtonValue(false)));
    QCOMPARE(*child->buttonStyle, ButtonStyles::otherStyles());

    const auto function = GenControl::buttonFunction("Go", nullptr, {.widthPercentage = 50});
    QCOMPARE(function->buttonType, GenButtonType::function);
    QCOMPARE(function->widthPercentage, 50.0);

    const auto timer = GenControl::timer(nullptr);
    QCOMPARE(timer->fieldName, QString("timer"));
    QCOMPARE(timer->label, QString("TICK_0"));
    QCOMPARE(timer->value, QVariant(1000));

    // The field name is "popup" followed by the second argument, "Modules"; the first argument, "2
    // modules", plays no part in it. Only the begin control of the pair is always shown, not the
    // end control.
    const auto popup = GenControl::popupFormBegin("2 modules", "Modules", nullptr);
    QCOMPARE(popup->type, GenControlType::popupForm);
    QCOMPARE(popup->fieldName, QString("popupModules"));
    QVERIFY(popup->isAlwaysShown);
    QVERIFY(popup->hasDialogButtons);
    QVERIFY(!GenControl::popupFormEnd()->isAlwaysShown);

    // The icon travels as a GenIcon inside initialValue and has to be taken out by that type.
    const auto icon = GenControl::iconControl(GenIcon{"info", std::nullopt, std::nullopt});
    QVERIFY(icon->isSmall);
    QCOMPARE(icon->textAlign, GenTextAlign::end);
    QCOMPARE(icon->initialValue.value<GenIcon>().name, QString("info"));

    // An invalid date is stored as an invalid QVariant. A QVariant holding an invalid QDateTime
    // would still count as valid, and the field would not look empty.
    const auto date = GenControl::dateTimePicker("validUntil", QDateTime(), "Valid until");
    QVERIFY(!date->value.isValid());
}

void TestFormsControl::enumNamesAreTheTextNames_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first kind") << enumName(GenControlType::row) << "row";
    QTest::newRow("sheet viewer") << enumName(GenControlType::orvaneSheetViewer) << "orvaneSheetViewer";
    QTest::newRow("last kind") << enumName(GenControlType::reserved3) << "reserved3";
    // delete is a C++ keyword, so the enumerator needs the underscore, which its text name must
    // not show.
    QTest::newRow("delete button") << enumName(GenButtonType::delete_) << "delete";
    QTest::newRow("function button") << enumName(GenButtonType::function) << "function";
    QTest::newRow("display") << enumName(GenDropdownDisplay::codeAndName) << "codeAndName";
    QTest::newRow("menu separator") << enumName(GenMenuItemType::separator) << "separator";
    QTest::newRow("width") << enumName(WidthType::variablePercentage) << "variablePercentage";
    QTest::newRow("text type") << enumName(TextType::fixedFont) << "fixedFont";
}

void TestFormsControl::enumNamesAreTheTextNames() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestFormsControl::argumentTextForms() {
    GenListArguments list;
    list.tableName = "AdminDatabase";
    list.parentTableName = "AdminCompany";
    list.parentId = 42;
    QCOMPARE(list.toString(),
             QString("tableName: AdminDatabase, parentTableName: AdminCompany, parentId: 42"));
    // The aggregate is filled by position: the title comes first and the child table name second.
    GenMenuArguments menu{"Menu", "Main"};
    QCOMPARE(menu.toString(), QString("title: Menu, childTableName: Main"));
}

void TestFormsControl::initGenArgumentsHideTheTitleBar() {
    const RouteSettings settings = getInitGenArguments("Login", "Login");
    // get_if returns null when the variant holds another kind of arguments; the QVERIFY below then
    // leaves the test before anything is dereferenced.
    const auto *arguments = std::get_if<GenFormArguments>(&settings.arguments);
    QVERIFY(arguments);
    QCOMPARE(arguments->objectId, 0);
    QCOMPARE(arguments->title, QString("Login"));
    QCOMPARE(arguments->tableName, QString("Login"));
    QCOMPARE(arguments->parentTableName, QString());
    QCOMPARE(arguments->parentId, 0);
    QVERIFY(!arguments->isSelect);
    QVERIFY(!arguments->showTitleBar);
    // A default object does show the title bar, so the false above is set by
    // getInitGenArguments().
    QVERIFY(GenFormArguments{}.showTitleBar);
}

QTEST_GUILESS_MAIN(TestFormsControl)
#include "tst_forms_control.moc"
