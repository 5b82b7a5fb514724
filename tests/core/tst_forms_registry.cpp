#include "RecordingUiHost.h"
#include "base/TaskWait.h"
#include "generator/GenListForm.h"
#include "generator/UiGen.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {
// A definition that answers a fixed display text and remembers the arguments it was asked with.
class FakeForm : public GenListForm {
public:
    explicit FakeForm(const QString &formName, QString display = {})
        : GenListForm(formName), dropdownDisplay(display) {}

    QString dropdownDisplay;
    QStringList calls;

    QCoro::Task<QString> genGetDropdownDisplay(qint64 objectId) override {
        calls << QStringLiteral("display %1").arg(objectId);
        co_return dropdownDisplay;
    }
    QCoro::Task<qint64> genFormSave(GenControls controls, qint64 objectId, qint64 parentId) override {
        calls << QStringLiteral("save %1 %2 %3").arg(controls.size()).arg(objectId).arg(parentId);
        lastError = QStringLiteral("Name is required");
        co_return 0;
    }
    QCoro::Task<QString> genFormGetTitle(qint64 objectId, qint64 parentId, QString parentTableName) override {
        co_return QStringLiteral("%1/%2/%3").arg(objectId).arg(parentId).arg(parentTableName);
    }
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls firstControls, QString searchText, int offset,
                                                qint64 parentId, QString parentTableName) override {
        calls << QStringLiteral("cards %1 %2 %3 %4 %5")
                     .arg(firstControls.size())
                     .arg(searchText)
                     .arg(offset)
                     .arg(parentId)
                     .arg(parentTableName);
        co_return QList<GenCard>{};
    }
};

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
    void init() { GenListForm::clearRegisteredAll(); }
    void unregisteredNameGetsTheDefaultDefinition();
    void defaultDefinitionLosesItsLastError();
    void registeredDefinitionKeepsItsLastError();
    void laterRegistrationReplacesEarlier();
    void clearRegisteredAllForgetsDefinitions();
    void searchCode_data();
    void searchCode();
    void controllerPassesArgumentsInOrder();
    void openListPushesTheDatabaseList();
};

void TestFormsRegistry::unregisteredNameGetsTheDefaultDefinition() {
    verifyRedText(waitForTask(UiGen::genFormGetControls(0, 0, QString(), "Nothing")),
                  "Nothing.genFormGetControls not implemented");
    const GenProperty property = UiGen::genGetProperty("Nothing");
    QVERIFY(property.hasSearch && property.canAdd && property.canDelete && property.canSave);
    QCOMPARE(property.maxWidth, 1000.0);
    QVERIFY(!property.backgroundColors.has_value());
    QCOMPARE(waitForTask(UiGen::genListGetTitle(0, QString(), "Nothing")), QString("Nothing"));
    QCOMPARE(waitForTask(UiGen::genFormGetTitle(1, 0, QString(), "Nothing")), QString("Nothing"));
    QVERIFY(waitForTask(UiGen::genListFirstControls("Nothing")).isEmpty());

    const QList<GenCard> cards =
        waitForTask(UiGen::genListGetCards({}, 20, QString(), 0, 0, QString(), "Nothing"));
    QCOMPARE(cards.size(), 1);
    QCOMPARE(cards.first().id, 0);
    QCOMPARE(cards.first().columns.size(), 1);
    QCOMPARE(cards.first().columns.first().width, 100);
    QCOMPARE(cards.first().columns.first().widthType, WidthType::variablePercentage);
    verifyRedText(cards.first().columns.first().controls, "Nothing.genListGetCards not implemented");
    verifyRedText(waitForTask(UiGen::genListGetCard(3, 0, "Nothing")).columns.first().controls,
                  "Nothing.genListGetCard not implemented");
    QCOMPARE(waitForTask(UiGen::genGetDropdownDisplay(3, "Nothing")),
             QString("Nothing.genGetDropdownDisplay not implemented"));
    QCOMPARE(waitForTask(UiGen::genFormDelete(3, "Nothing")), 0);
}

void TestFormsRegistry::defaultDefinitionLosesItsLastError() {
    QCOMPARE(waitForTask(UiGen::genFormSave({}, 0, 0, "Nothing")), 0);
    QCOMPARE(UiGen::genLastError("Nothing"), QString());
    // The default definition itself does record the reason; it is just not kept.
    auto unstored = GenListForm::get("Nothing");
    QCOMPARE(waitForTask(unstored->genFormSave({}, 0, 0)), 0);
    QCOMPARE(unstored->lastError, QString("Nothing.genFormSave not implemented"));
    QCOMPARE(GenListForm::get("Nothing")->lastError, QString());
}

void TestFormsRegistry::registeredDefinitionKeepsItsLastError() {
    GenListForm::registerForm(std::make_shared<GenListForm>("AdminServer"));
    QCOMPARE(waitForTask(UiGen::genFormDelete(5, "AdminServer")), 0);
    QCOMPARE(UiGen::genLastError("AdminServer"), QString("AdminServer.genFormDelete not implemented"));
    // Names are case-sensitive.
    QCOMPARE(UiGen::genLastError("adminserver"), QString());
}

void TestFormsRegistry::laterRegistrationReplacesEarlier() {
    auto first = std::make_shared<FakeForm>("AdminUser", "U1 - First");
    auto second = std::make_shared<FakeForm>("AdminUser", "U2 - Second");
    second->canDelete = false;
    second->backgroundColors = std::array<GenColor, 2>{0xFF00579B, 0xFF00AEFF};
    GenListForm::registerForm(first);
    GenListForm::registerForm(second);
    QCOMPARE(waitForTask(UiGen::genGetDropdownDisplay(1, "AdminUser")), QString("U2 - Second"));
    QVERIFY(first->calls.isEmpty());
    const GenProperty property = UiGen::genGetProperty("AdminUser");
    QVERIFY(!property.canDelete);
    QCOMPARE(property.backgroundColors, second->backgroundColors);
}

void TestFormsRegistry::clearRegisteredAllForgetsDefinitions() {
    GenListForm::registerForm(std::make_shared<FakeForm>("AdminUser", "U1 - First"));
    GenListForm::clearRegisteredAll();
    QCOMPARE(waitForTask(UiGen::genGetDropdownDisplay(1, "AdminUser")),
             QString("AdminUser.genGetDropdownDisplay not implemented"));
}

void TestFormsRegistry::searchCode_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expected");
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
    GenListForm::registerForm(std::make_shared<FakeForm>("AdminCompany", display));
    QCOMPARE(waitForTask(UiGen::genGetSearchCode(7, "AdminCompany")), expected);
}

void TestFormsRegistry::controllerPassesArgumentsInOrder() {
    auto form = std::make_shared<FakeForm>("AdminDatabase");
    GenListForm::registerForm(form);
    const GenControls controls{GenControl::textField("a", "", "A"), GenControl::textField("b", "", "B")};
    QCOMPARE(waitForTask(UiGen::genFormSave(controls, 11, 22, "AdminDatabase")), 0);
    QCOMPARE(UiGen::genLastError("AdminDatabase"), QString("Name is required"));
    QCOMPARE(waitForTask(UiGen::genFormGetTitle(1, 2, "AdminCompany", "AdminDatabase")),
             QString("1/2/AdminCompany"));
    waitForTask(UiGen::genListGetCards(controls, 20, "acme", 40, 9, "AdminServer", "AdminDatabase"));
    QCOMPARE(form->calls, QStringList({"save 2 11 22", "cards 2 acme 40 9 AdminServer"}));
    // Unregistered-name search code reports its own operation.
    QCOMPARE(waitForTask(UiGen::genGetSearchCode(1, "Nothing")),
             QString("Nothing.genGetSearchCode not implemented"));
}

void TestFormsRegistry::openListPushesTheDatabaseList() {
    auto host = std::make_shared<RecordingUiHost>();
    host->pushResult = QString("REFRESH");
    const QVariant result = waitForTask(GenListForm::openList(host, 42, "AdminCompany"));
    QCOMPARE(result, QVariant(QString("REFRESH")));
    QCOMPARE(host->pushes.size(), 1);
    QCOMPARE(host->pushes.first().route, QString("/gen_list"));
    const auto *arguments = std::get_if<GenListArguments>(&host->pushes.first().arguments);
    QVERIFY(arguments);
    QCOMPARE(arguments->toString(),
             QString("tableName: AdminDatabase, parentTableName: AdminCompany, parentId: 42"));
    QVERIFY(!arguments->isSelect);
}

QTEST_GUILESS_MAIN(TestFormsRegistry)
#include "tst_forms_registry.moc"
