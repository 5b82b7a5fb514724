/*
 * Exercises the shared registry of form definitions and the answers of a definition that overrides
 * nothing. Tests register a definition under its name, fetch it back with get and await its
 * coroutines through waitForTask; a name without a registration gets a fresh default whose answers
 * name the operation that is not implemented. FakeForm replaces some operations and logs their
 * arguments, which shows what reached it. Because the registry outlives a single test, init
 * empties it first. The last test checks instead what DatabaseList pushes on a recording host.
 */
#include "RecordingUiHost.h"
#include "base/TaskWait.h"
#include "generator/GenListForm.h"
#include "screens/DatabaseList.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {
// A definition that answers a fixed display text and remembers the arguments it was asked with.
class FakeForm : public GenListForm {
public:
    explicit FakeForm(const QString &formName, QString display = {})
        : GenListForm(formName), dropdownDisplay(display) {}

    QString dropdownDisplay;
    // One entry per logged call, in call order: "save 2 11 22" means two controls, objectId 11 and
    // parentId 22. genFormGetTitle adds none, since its result already shows its arguments.
    QStringList calls;

    QCoro::Task<QString> genGetDropdownDisplay(qint64 objectId) override {
        calls << QStringLiteral("display %1").arg(objectId);
        co_return dropdownDisplay;
    }
    QCoro::Task<GenResult> genFormSave(GenControls controls, qint64 objectId, qint64 parentId) override {
        calls << QStringLiteral("save %1 %2 %3").arg(controls.size()).arg(objectId).arg(parentId);
        co_return GenResult::failed(QStringLiteral("Name is required"));
    }
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override {
        co_return QStringLiteral("%1/%2/%3").arg(objectId).arg(parentId).arg(parentTableName);
    }
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls firstControls, QString searchText,
                                                std::optional<GenListCursor> after, qint64 parentId,
                                                QString parentTableName) override {
        // A missing cursor is logged as -1, which keeps five fields in the entry. Each arg call
        // fills the lowest-numbered marker left, so a search text that itself holds something like
        // %1 would garble the entry.
        calls << QStringLiteral("cards %1 %2 %3 %4 %5")
                     .arg(firstControls.size())
                     .arg(searchText)
                     .arg(after ? after->rowId : -1)
                     .arg(parentId)
                     .arg(parentTableName);
        co_return QList<GenCard>{};
    }
};

// Expects exactly one text control with the given message in opaque red. A failed check returns
// from this helper only, so the calling test is marked as failed but runs on.
void verifyRedText(const GenControls &controls, const QString &message) {
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls.first()->type, GenControlType::text);
    QCOMPARE(controls.first()->label, message);
    QVERIFY(controls.first()->textStyle.has_value());
    QCOMPARE(controls.first()->textStyle->color, std::optional<GenColor>(0xFFFF0000));
}
} // namespace

class TestFormsRegistry : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function and before each data row, so a form registered
    // by one searchCode row is gone when the next begins.
    void init() { GenListForm::clearRegisteredAll(); }
    void unregisteredNameGetsTheDefaultDefinition();
    void defaultDefinitionSaysWhyItCannotSave();
    void registeredDefinitionSaysWhyItCannotDelete();
    void laterRegistrationReplacesEarlier();
    void clearRegisteredAllForgetsDefinitions();
    void searchCode_data();
    void searchCode();
    void controllerPassesArgumentsInOrder();
    void openListPushesTheDatabaseList();
};

void TestFormsRegistry::unregisteredNameGetsTheDefaultDefinition() {
    const GenListFormPtr nothing = GenListForm::get("Nothing");
    verifyRedText(waitForTask(nothing->genFormGetControls(0, 0, QString())),
                  "Nothing.genFormGetControls not implemented");
    const GenProperty property = nothing->genGetProperty();
    QVERIFY(property.hasSearch && property.canAdd && property.canDelete && property.canSave);
    QCOMPARE(property.maxWidth, 1000.0);
    QVERIFY(!property.backgroundColors.has_value());
    QCOMPARE(waitForTask(nothing->genListGetTitle(0, QString())), QString("Nothing"));
    QCOMPARE(waitForTask(nothing->genFormGetTitle(1, 0, QString())), QString("Nothing"));
    QVERIFY(waitForTask(nothing->genListFirstControls()).isEmpty());
    // Leaving is always allowed.
    QVERIFY(nothing->genFormNavigateBack().isEmpty());
    QVERIFY(nothing->genListNavigateBack().isEmpty());

    // The default list is not empty: it holds one card with id 0 whose single column, 100 wide as
    // a variable percentage, shows the message where rows would stand.
    const QList<GenCard> cards =
        waitForTask(nothing->genListGetCards({}, QString(), std::nullopt, 0, QString()));
    QCOMPARE(cards.size(), 1);
    QCOMPARE(cards.first().id, 0);
    QCOMPARE(cards.first().columns.size(), 1);
    QCOMPARE(cards.first().columns.first().width, 100);
    QCOMPARE(cards.first().columns.first().widthType, WidthType::variablePercentage);
    verifyRedText(cards.first().columns.first().controls, "Nothing.genListGetCards not implemented");
    verifyRedText(waitForTask(nothing->genListGetCard(3, 0)).columns.first().controls,
                  "Nothing.genListGetCard not implemented");
    QCOMPARE(waitForTask(nothing->genGetDropdownDisplay(3)),
             QString("Nothing.genGetDropdownDisplay not implemented"));
    QCOMPARE(waitForTask(nothing->genFormDelete(3)).id, 0);
}

// Both pointers in the last check live until the end of that expression, so the two objects exist
// at the same time and cannot share an address; unequal pointers therefore mean two objects.
void TestFormsRegistry::defaultDefinitionSaysWhyItCannotSave() {
    // The reason travels with the answer: nothing is left behind in a definition.
    QCOMPARE(waitForTask(GenListForm::get("Nothing")->genFormSave({}, 0, 0)),
             GenResult::failed("Nothing.genFormSave not implemented"));
    // A default definition is made anew for every look-up, never stored.
    QVERIFY(GenListForm::get("Nothing") != GenListForm::get("Nothing"));
}

void TestFormsRegistry::registeredDefinitionSaysWhyItCannotDelete() {
    const auto server = std::make_shared<GenListForm>("AdminServer");
    GenListForm::registerForm(server);
    // Compares pointers: the registry hands back the very object that was registered, not a copy.
    QCOMPARE(GenListForm::get("AdminServer"), server);
    QCOMPARE(waitForTask(GenListForm::get("AdminServer")->genFormDelete(5)),
             GenResult::failed("AdminServer.genFormDelete not implemented"));
    // Names are case-sensitive.
    QVERIFY(GenListForm::get("adminserver") != server);
}

void TestFormsRegistry::laterRegistrationReplacesEarlier() {
    auto first = std::make_shared<FakeForm>("AdminUser", "U1 - First");
    auto second = std::make_shared<FakeForm>("AdminUser", "U2 - Second");
    // Changes two values so that the property read below can only come from the second form; the
    // default allows deleting and has no background colours.
    second->canDelete = false;
    second->backgroundColors = std::array<GenColor, 2>{0xFF00579B, 0xFF00AEFF};
    GenListForm::registerForm(first);
    GenListForm::registerForm(second);
    QCOMPARE(waitForTask(GenListForm::get("AdminUser")->genGetDropdownDisplay(1)), QString("U2 - Second"));
    // The replaced form must not be asked at all; its log would otherwise hold "display 1".
    QVERIFY(first->calls.isEmpty());
    const GenProperty property = GenListForm::get("AdminUser")->genGetProperty();
    QVERIFY(!property.canDelete);
    QCOMPARE(property.backgroundColors, second->backgroundColors);
}

void TestFormsRegistry::clearRegisteredAllForgetsDefinitions() {
    GenListForm::registerForm(std::make_shared<FakeForm>("AdminUser", "U1 - First"));
    GenListForm::clearRegisteredAll();
    QCOMPARE(waitForTask(GenListForm::get("AdminUser")->genGetDropdownDisplay(1)),
             QString("AdminUser.genGetDropdownDisplay not implemented"));
}

void TestFormsRegistry::searchCode_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected");
    // The code is the display text up to the first " - ", blanks included: "C12 - Acme - North"
    // gives "C12", while the bare hyphen in "C-12" does not cut. Without a separator the whole
    // text is the code, and a separator at the very start leaves an empty one.
    QTest::newRow("only the first separator counts") << "C12 - Acme - North"
                                                     << "C12";
    QTest::newRow("one separator") << "C12 - Acme"
                                   << "C12";
    QTest::newRow("no separator") << "C12"
                                  << "C12";
    QTest::newRow("hyphen without blanks") << "C-12 - Acme"
                                           << "C-12";
    QTest::newRow("empty code") << " - Acme"
                                << "";
}

void TestFormsRegistry::searchCode() {
    QFETCH(QString, display);
    QFETCH(QString, expected);
    // FakeForm does not override genGetSearchCode, so the inherited one runs and takes its text
    // from the overridden genGetDropdownDisplay.
    GenListForm::registerForm(std::make_shared<FakeForm>("AdminCompany", display));
    QCOMPARE(waitForTask(GenListForm::get("AdminCompany")->genGetSearchCode(7)), expected);
}

void TestFormsRegistry::controllerPassesArgumentsInOrder() {
    auto form = std::make_shared<FakeForm>("AdminDatabase");
    GenListForm::registerForm(form);
    const GenListFormPtr registered = GenListForm::get("AdminDatabase");
    // Two controls and differing numbers throughout, so that swapped arguments would change the
    // logged text.
    const GenControls controls{GenControl::textField("a", "", "A"), GenControl::textField("b", "", "B")};
    QCOMPARE(waitForTask(registered->genFormSave(controls, 11, 22)), GenResult::failed("Name is required"));
    QCOMPARE(waitForTask(registered->genFormGetTitle(1, 2, "AdminCompany")), QString("1/2/AdminCompany"));
    waitForTask(registered->genListGetCards(controls, "acme", GenListCursor{{}, 40}, 9, "AdminServer"));
    QCOMPARE(form->calls, QStringList({"save 2 11 22", "cards 2 acme 40 9 AdminServer"}));
    // Unregistered-name search code reports its own operation.
    QCOMPARE(waitForTask(GenListForm::get("Nothing")->genGetSearchCode(1)),
             QString("Nothing.genGetSearchCode not implemented"));
}

void TestFormsRegistry::openListPushesTheDatabaseList() {
    auto host = std::make_shared<RecordingUiHost>();
    // The recorded push answers with this value, and open has to hand it on unchanged as its own
    // result.
    host->pushResult = QString("REFRESH");
    const QVariant result = waitForTask(DatabaseList::open(host, 42, "AdminCompany"));
    QCOMPARE(result, QVariant(QString("REFRESH")));
    QCOMPARE(host->pushes.size(), 1);
    QCOMPARE(host->pushes.first().route, QString("/gen_list"));
    // get_if gives a null pointer when the push carries another kind of arguments, so the check
    // has to come before the pointer is used.
    const auto *arguments = std::get_if<GenListArguments>(&host->pushes.first().arguments);
    QVERIFY(arguments);
    QCOMPARE(arguments->toString(),
             QString("tableName: AdminDatabase, parentTableName: AdminCompany, parentId: 42"));
    QVERIFY(!arguments->isSelect);
}

QTEST_GUILESS_MAIN(TestFormsRegistry)
#include "tst_forms_registry.moc"
