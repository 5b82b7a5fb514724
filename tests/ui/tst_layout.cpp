/*
 * Checks how a list of controls becomes a page layout. Most tests build controls, with Field's
 * markers around rows and sticks, and inspect the plan from planLayout(): its items, lines,
 * borders, padding and focus. Others place the controls in a ControlsColumn and measure the
 * widgets, or call the width and command routing functions directly. The helpers turn borders and
 * corners into short strings, so that an expected outline fits in a data row and a failure can be
 * read at a glance.
 */
#include "form/ControlsColumn.h"
#include "form/ControlsToWidget.h"
#include "form/LayoutEngine.h"
#include "generator/Field.h"

#include <QtTest>

namespace {
// The name doubles as the label. The default of 100 percent is also used for fields inside rows,
// where the row markers decide the share.
GenControlPtr field(const QString &name, double percent = 100) {
    auto c = GenControl::textField(name, QString(), name);
    c->widthPercentage = percent;
    return c;
}

// One letter per side, clockwise from the top: "XXiX" has an internal border at the bottom and
// external ones elsewhere. Any side that is not external is written as "i".
QString sides(const Stick &s) {
    auto letter = [](StickSide side) {
        return side == StickSide::external ? QStringLiteral("X") : QStringLiteral("i");
    };
    return letter(s.border.top) + letter(s.border.right) + letter(s.border.bottom) + letter(s.border.left);
}

// Clockwise from the top left, "r" for a radius above zero. The size of the radius is not part of
// the string, so the tests compare which corners are round, not how round.
QString corners(const Stick &s) {
    auto on = [](double r) { return r > 0 ? QStringLiteral("r") : QStringLiteral("-"); };
    return on(s.borderRadius.topLeft) + on(s.borderRadius.topRight) + on(s.borderRadius.bottomRight) +
           on(s.borderRadius.bottomLeft);
}

// Gives the first item with this field name, or nullptr. The pointer leads into plan.items, so the
// plan must outlive it; callers therefore keep the plan in a local variable.
const LayoutItem *itemOf(const LayoutPlan &plan, const QString &name) {
    for (const LayoutItem &item : plan.items) {
        if (item.control->fieldName == name)
            return &item;
    }
    return nullptr;
}

// line "first"; row of a, b, c; row of d, e; line "last"
GenControls stickOfLinesAndRows() {
    GenControls list;
    Field::beginStick(list);
    list << field("first");
    Field::beginRow(list);
    list << field("a") << field("b") << field("c");
    Field::finishRow(list);
    Field::beginRow(list);
    list << field("d") << field("e");
    Field::finishRow(list);
    list << field("last");
    Field::finishStick(list);
    return list;
}

// Rows only: first row x, y; middle row m1, m2, m3; last row z
GenControls stickOfRows() {
    GenControls list;
    Field::beginStick(list);
    Field::beginRow(list);
    list << field("x") << field("y");
    Field::finishRow(list);
    Field::beginRow(list);
    list << field("m1") << field("m2") << field("m3");
    Field::finishRow(list);
    // The last row holds two fields, so its start and its end can be checked apart.
    Field::beginRow(list);
    list << field("z1") << field("z2");
    Field::finishRow(list);
    Field::finishStick(list);
    return list;
}
} // namespace

// Qt Test runs a slot once for every row that the slot of the same name ending in _data supplies.
// QFETCH and QTEST read the columns of the current row by name, so a column renamed in one place
// must be renamed in the other.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void controlsWithoutMarkersStackWithPadding();
    void stickBorders_data();
    void stickBorders();
    void twoHalfFieldsShareOneLine();
    void widths_data();
    void widths();
    void initialFocus_data();
    void initialFocus();
    void focusOrderNumbers();
    void invisibleControlKeepsItsBoxAndPlace();
    void invisibleControlsLeaveNoGap();
    void popupInnerControlsProduceNoViews();
    void pageWidthAndPadding();
    void controlsViewRoutesCommands_data();
    void controlsViewRoutesCommands();
};

void TestLayout::controlsWithoutMarkersStackWithPadding() {
    const GenControls list{field("a"), GenControl::text("hello"), field("b")};
    const LayoutPlan plan = planLayout(list, QString(), false);
    QCOMPARE(plan.items.size(), 3);
    QCOMPARE(plan.lines.size(), 3);
    for (const LayoutItem &item : plan.items) {
        // QMargins takes left, top, right, bottom: 8 at the sides, 10 above, none below.
        QCOMPARE(item.padding, QMargins(8, 10, 8, 0));
        QCOMPARE(item.stick, Stick::none());
    }
    // With the last argument true, the first item gets 2 above it instead of 10.
    QCOMPARE(planLayout(list, QString(), true).items.first().padding.top(), 2);
}

void TestLayout::stickBorders_data() {
    // Shape 0 is stickOfLinesAndRows(), shape 1 is stickOfRows(). The numbers at the end of a row
    // are padding: the left 8 belongs to the start of a row and the right 8 to its end, so a line
    // on its own has both.
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sides");   // top right bottom left, X external, i internal
    QTest::addColumn<QString>("corners"); // top-left top-right bottom-right bottom-left
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // Lines around rows: first line rounded on top, last line at the bottom.
    QTest::newRow("first line") << 0 << "first"
                                << "XXiX"
                                << "rr--" << 10 << 8 << 8;
    // Only the left side is external here: the line "first" lies above and the row of d and e
    // below, so top and bottom are internal, and b follows on the right.
    QTest::newRow("middle row start") << 0 << "a"
                                      << "iiiX"
                                      << "----" << 0 << 8 << 0;
    QTest::newRow("middle row middle") << 0 << "b"
                                       << "iiii"
                                       << "----" << 0 << 0 << 0;
    QTest::newRow("middle row end") << 0 << "c"
                                    << "iXii"
                                    << "----" << 0 << 0 << 8;
    QTest::newRow("second middle row start") << 0 << "d"
                                             << "iiiX"
                                             << "----" << 0 << 8 << 0;
    QTest::newRow("last line") << 0 << "last"
                               << "iXXX"
                               << "--rr" << 0 << 8 << 8;
    // A stick made of rows: its first and last rows carry the outline.
    QTest::newRow("first row start") << 1 << "x"
                                     << "XiiX"
                                     << "r---" << 14 << 8 << 0;
    QTest::newRow("first row end") << 1 << "y"
                                   << "XXii"
                                   << "-r--" << 14 << 0 << 8;
    QTest::newRow("row between") << 1 << "m2"
                                 << "iiii"
                                 << "----" << 0 << 0 << 0;
    QTest::newRow("last row start") << 1 << "z1"
                                    << "iiXX"
                                    << "---r" << 0 << 8 << 0;
    QTest::newRow("last row end") << 1 << "z2"
                                  << "iXXi"
                                  << "--r-" << 0 << 0 << 8;
}

void TestLayout::stickBorders() {
    QFETCH(int, shape);
    QFETCH(QString, name);
    const LayoutPlan plan = planLayout(shape == 0 ? stickOfLinesAndRows() : stickOfRows(), QString(), false);
    const LayoutItem *item = itemOf(plan, name);
    // The item is checked before it is used, so a wrong name in a data row fails the test instead
    // of crashing it.
    QVERIFY(item);
    QVERIFY(item->stick.inStick);
    QTEST(sides(item->stick), "sides");
    QTEST(corners(item->stick), "corners");
    QTEST(item->padding.top(), "top");
    QTEST(item->padding.left(), "left");
    QTEST(item->padding.right(), "right");
}

void TestLayout::twoHalfFieldsShareOneLine() {
    GenControls list;
    Field::beginRow(list);
    // Both fields ask for 100 percent, yet each must come out 500 wide of 1000: the row divides
    // the width between them.
    list << field("name") << field("city");
    Field::finishRow(list);
    list << field("below");
    LayoutContext context;
    context.controls = list;
    ControlsColumn column(context, QString());
    column.applyWidths(1000);
    column.resize(1000, 400);
    column.show();
    // Positions are read after the column is exposed, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&column));

    const QList<PlacedControl> &placed = column.placed();
    QCOMPARE(placed.size(), 3);
    QCOMPARE(column.plan().lines.size(), 2);
    QCOMPARE(placed.at(0).padded->width(), 500);
    QCOMPARE(placed.at(1).padded->width(), 500);
    // Mapped to the column, so that the positions compare whatever parent widget each control sits
    // in.
    const QPoint first = placed.at(0).padded->mapTo(&column, QPoint());
    const QPoint second = placed.at(1).padded->mapTo(&column, QPoint());
    QCOMPARE(first.y(), second.y());
    QCOMPARE(second.x(), 500);
    QVERIFY(placed.at(2).padded->mapTo(&column, QPoint()).y() > first.y());
}

void TestLayout::widths_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("small");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("natural");
    QTest::addColumn<double>("expected");
    const int tf = int(GenControlType::textField);
    const int dd = int(GenControlType::dropdown);
    const int bt = int(GenControlType::button);
    // All rows use the field name "code" and 1000 as the available width. Four characters at 16
    // give 64, and neither the natural 300 nor the 100 percent counts.
    QTest::newRow("small dropdown 'code' takes 16 per character") << dd << true << 100.0 << 300.0 << 64.0;
    QTest::newRow("dropdown takes exactly its share") << dd << false << 50.0 << 900.0 << 500.0;
    // A share is 25 percent of 1000, so 250. The natural 300 does not fit in one, so the field
    // takes two: 500. In the next row a share is 500 and 120 fits, so one is enough.
    QTest::newRow("text field rounds its natural width up") << tf << false << 25.0 << 300.0 << 500.0;
    QTest::newRow("narrow text field keeps one share") << tf << false << 50.0 << 120.0 << 500.0;
    QTest::newRow("small text field in units of its minimum") << tf << true << 100.0 << 70.0 << 128.0;
    QTest::newRow("small button keeps its natural width") << bt << true << 100.0 << 90.0 << 90.0;
    QTest::newRow("button takes its share") << bt << false << 100.0 << 90.0 << 1000.0;
}

void TestLayout::widths() {
    QFETCH(int, kind);
    QFETCH(bool, small);
    QFETCH(double, percent);
    QFETCH(double, natural);
    GenControl control(static_cast<GenControlType>(kind));
    control.fieldName = QStringLiteral("code");
    control.isSmall = small;
    control.widthPercentage = percent;
    const ControlWidth width = controlWidth(control, 1000);
    // The width is worked out in two steps: controlWidth() from the control and the available
    // width, then addToRowWidth() with the natural width, which counts for some types and is
    // ignored for others.
    QTEST(addToRowWidth(control.type, width, natural), "expected");
}

void TestLayout::initialFocus_data() {
    QTest::addColumn<QString>("focusField");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first editable field") << ""
                                          << "name";
    // The field "name" comes before "email" in the list and takes the focus first. "note" stands
    // before "name", so in the next row the request is met, although a note is not editable.
    QTest::newRow("request after an editable field has no effect") << "email"
                                                                   << "name";
    QTest::newRow("request for a field before the editable ones") << "note"
                                                                  << "note";
}

void TestLayout::initialFocus() {
    QFETCH(QString, focusField);
    auto readOnly = field("readonly");
    readOnly->isReadOnly = true;
    auto hidden = field("hidden");
    hidden->isVisible = false;
    auto note = GenControl::text("a note", {.fieldName = QStringLiteral("note")});
    // The order matters: the texts, the read-only field and the hidden field all stand before
    // "name", so reaching it shows that they were passed over.
    const GenControls list{GenControl::text("title"), note, readOnly, hidden, field("name"), field("email")};
    const LayoutPlan plan = planLayout(list, focusField, false);
    QStringList focused;
    for (const LayoutItem &item : plan.items) {
        if (item.autofocus)
            focused << item.control->fieldName;
    }
    QFETCH(QString, expected);
    // Comparing whole lists also fails when two items claim the focus, or none does.
    QCOMPARE(focused, QStringList{expected});
}

void TestLayout::focusOrderNumbers() {
    auto hidden = field("hidden");
    hidden->isVisible = false;
    const GenControls list{GenControl::text("t"), field("a"), GenControl::switchBox("s", false, "s"), hidden,
                           GenControl::buttonSave()};
    const LayoutPlan plan = planLayout(list, QString(), false);
    QList<int> orders;
    for (const LayoutItem &item : plan.items)
        orders << item.focusOrder;
    // Numbers may repeat: the text has 1, field a has 2, the switch and the hidden field stay at
    // 2, and the save button moves on to 3.
    QCOMPARE(orders, (QList<int>{1, 2, 2, 2, 3}));
}

void TestLayout::invisibleControlKeepsItsBoxAndPlace() {
    GenControls list;
    Field::beginStick(list);
    Field::beginRow(list);
    auto hidden = field("hidden", 50);
    hidden->isVisible = false;
    list << hidden << field("shown", 50);
    Field::finishRow(list);
    list << field("last");
    Field::finishStick(list);
    const LayoutPlan plan = planLayout(list, QString(), false);
    // The hidden control still opens the row: its neighbour is the row's end, not its start.
    QCOMPARE(itemOf(plan, "hidden")->stick.isRowStart, true);
    QCOMPARE(itemOf(plan, "shown")->stick.isRowStart, false);
    QCOMPARE(itemOf(plan, "hidden")->padding.left(), 8);

    LayoutContext context;
    context.controls = list;
    ControlsColumn column(context, QString());
    column.applyWidths(1000);
    // In a row a hidden control leaves an empty box of its own width, 50 percent of 1000, so that
    // "shown" does not slide into its place.
    QCOMPARE(column.placed().first().view->objectName(), QStringLiteral("emptyBox"));
    QCOMPARE(column.placed().first().padded->width(), 500);
}

// Controls shown on demand (a database type's connection fields) take no height while hidden.
void TestLayout::invisibleControlsLeaveNoGap() {
    // Builds the same column with or without hidden controls and gives the top of "last". QVERIFY
    // cannot be used in a lambda that returns a value, so a window that is not exposed yields -1.
    const auto topOfLast = [](bool withHidden) {
        GenControls list;
        list << field("first");
        for (int i = 0; withHidden && i < 4; ++i) {
            auto hidden = field(QStringLiteral("hidden%1").arg(i));
            hidden->isVisible = false;
            list << hidden;
        }
        if (withHidden) // a timer has nothing to show either
            list << GenControl::timer(
                [](GenControls, ScreenContext) -> QCoro::Task<GenAnswer> { co_return GenAnswer{}; });
        list << field("last");
        LayoutContext context;
        context.controls = list;
        ControlsColumn column(context, QString());
        column.applyWidths(1000);
        column.resize(1000, column.sizeHint().height());
        column.show();
        if (!QTest::qWaitForWindowExposed(&column))
            return -1;
        return column.placed().constLast().padded->mapTo(&column, QPoint()).y();
    };
    const int without = topOfLast(false);
    // Rules out the -1 of a failed window; otherwise two failures would compare as equal.
    QVERIFY(without > 0);
    QCOMPARE(topOfLast(true), without);
}

void TestLayout::popupInnerControlsProduceNoViews() {
    auto begin = GenControl::popupFormBegin(QString(), "Modules", {});
    const GenControls list{
        field("before"), begin, field("inner1"), field("inner2"), GenControl::popupFormEnd(), field("after")};
    const LayoutPlan plan = planLayout(list, QString(), false);
    QStringList names;
    for (const LayoutItem &item : plan.items)
        names << item.control->fieldName;
    // Six controls give three items. The opening marker becomes "popupModules", the closing one
    // gives no item, and the two inner fields move into popupControls of the popup's item.
    QCOMPARE(names, (QStringList{"before", "popupModules", "after"}));
    QCOMPARE(plan.items.at(1).popupControls.size(), 2);
}

void TestLayout::pageWidthAndPadding() {
    QCOMPARE(availableWidth(QSizeF(1400, 900), 1000), 1000.0);
    QCOMPARE(availableWidth(QSizeF(800, 900), 1000), 800.0);
    // The limit of 400 is not applied at this width, while in the first case 1400 is cut to 1000.
    QCOMPARE(availableWidth(QSizeF(500, 900), 400), 500.0); // a phone has no page padding
}

void TestLayout::controlsViewRoutesCommands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("owner"); // "id|command", or "dropdown:field"
    const int text = int(GenControlType::textField);
    const int card = int(GenControlType::genCard);
    using K = GenCommandKind;
    // The number before the bar is the id handed to onCommand: 0 for going back, 9 for the view's
    // own record, 4 for the id that was reported. REFRESH_LIST appears twice below because a card
    // turns the 4 into 9 and a text field does not.
    QTest::newRow("go_back") << int(K::goBack) << text << "0|go_back";
    QTest::newRow("GO_BACK_REFRESH") << int(K::goBackRefresh) << text << "0|GO_BACK_REFRESH";
    QTest::newRow("dropdown goes to onDropdown") << int(K::dropdown) << text << "dropdown:f";
    QTest::newRow("REFRESH uses the view's record") << int(K::refresh) << text << "9|REFRESH";
    QTest::newRow("card reports use the view's record") << int(K::refreshList) << card << "9|REFRESH_LIST";
    QTest::newRow("others keep the reported id") << int(K::refreshList) << text << "4|REFRESH_LIST";
}

void TestLayout::controlsViewRoutesCommands() {
    QFETCH(int, command);
    QFETCH(int, kind);
    // Both callbacks write here, so comparing with a list of one shows that one of them ran, once,
    // and the other did not.
    QStringList seen;
    ControlsToWidget::Inputs inputs;
    inputs.objectId = 9;
    inputs.onCommand = [&](qint64 id, const GenCommand &reported) {
        seen << QStringLiteral("%1|%2").arg(id).arg(reported.name());
    };
    inputs.onDropdown = [&](const GenControlPtr &control) { seen << "dropdown:" + control->fieldName; };
    auto control = GenControl::make(static_cast<GenControlType>(kind), {.fieldName = QStringLiteral("f")});
    ControlsToWidget::route(inputs, 4, GenCommand(static_cast<GenCommandKind>(command)), control);
    QFETCH(QString, owner);
    QCOMPARE(seen, QStringList{owner});
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
