/*
 * Checks how a menu name becomes tiles: getItems delivers a flat list in which separators mark the
 * breaks, and createGroups cuts that list into groups and flags the last tile of each. The helper
 * describe folds the groups into one string, so a failed comparison shows the whole layout. The
 * grouping rows send hand-made lists through the same path, apart from the content of a real menu.
 */
#include "base/TaskWait.h"
#include "screens/UiGenMenu.h"

#include <QtTest>

namespace {
GenMenuItem item(const QString &title) {
    return {GenMenuItemType::list, title, title};
}
GenMenuItem separator() {
    return {GenMenuItemType::separator, QString(), QString()};
}

// "a b* | c*": titles per group, "*" marking the tile drawn without a bottom line.
QString describe(const QList<QList<GenMenuTile>> &groups) {
    QStringList parts;
    for (const auto &group : groups) {
        QStringList tiles;
        for (const auto &tile : group)
            tiles << tile.item.title + (tile.isLastOfGroup ? "*" : "");
        // An empty group between two others still adds a part, so it would show as "a* |  | b*"
        // and fail the comparison.
        parts << tiles.join(' ');
    }
    return parts.join(" | ");
}
} // namespace

class TestFormsMenu : public QObject {
    Q_OBJECT

private slots:
    void mainMenu();
    void unknownMenuNamesItself();
    void grouping_data();
    void grouping();
};

void TestFormsMenu::mainMenu() {
    const QList<GenMenuItem> items = waitForTask(UiGenMenu::getItems("Main"));
    const QList<GenMenuItem> expected{
        {GenMenuItemType::form, "Add company, user and database", "AddCompanyUserDatabase"},
        {GenMenuItemType::list, "Servers", "AdminServer"},
        {GenMenuItemType::list, "Users", "AdminUser"},
        {GenMenuItemType::separator, "", ""},
        {GenMenuItemType::list, "Synchronization", "Synchronization"},
        {GenMenuItemType::list, "Log files", "AdminLog"},
    };
    QCOMPARE(items, expected);
    QCOMPARE(describe(UiGenMenu::createGroups(items)),
             QString("Add company, user and database Servers Users* | Synchronization Log files*"));
}

void TestFormsMenu::unknownMenuNamesItself() {
    const QList<GenMenuItem> items = waitForTask(UiGenMenu::getItems("Other"));
    // An unknown name yields one entry carrying the message, not an empty list. The size comes
    // first because QCOMPARE leaves the test on a mismatch, before first() could run on an empty
    // list.
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().type, GenMenuItemType::function);
    QCOMPARE(items.first().title, QString("getItems: Other is invalid"));
    QCOMPARE(items.first().formName, QString());
}

void TestFormsMenu::grouping_data() {
    QTest::addColumn<QList<GenMenuItem>>("items");
    QTest::addColumn<QString>("groups");
    // Two separators in a row still make one break, and those at either end make none.
    QTest::newRow("consecutive separators")
        << QList<GenMenuItem>{item("a"), separator(), separator(), item("b")} << "a* | b*";
    QTest::newRow("leading and trailing separators")
        << QList<GenMenuItem>{separator(), item("a"), item("b"), separator()} << "a b*";
    QTest::newRow("only separators") << QList<GenMenuItem>{separator(), separator()} << "";
    QTest::newRow("no separator") << QList<GenMenuItem>{item("a"), item("b"), item("c")} << "a b c*";
    QTest::newRow("empty") << QList<GenMenuItem>{} << "";
}

void TestFormsMenu::grouping() {
    QFETCH(QList<GenMenuItem>, items);
    QFETCH(QString, groups);
    QCOMPARE(describe(UiGenMenu::createGroups(items)), groups);
}

QTEST_GUILESS_MAIN(TestFormsMenu)
#include "tst_forms_menu.moc"
