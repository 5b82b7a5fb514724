/*
 * Drives the list page against ScriptedList, a form that makes up its cards in memory and notes
 * each request it gets. init() gives every test a fresh list of 45 records and its own window;
 * openList() then pushes the list route and waits until the first cards are in. The tests click,
 * type and scroll as a user does, and compare the noted requests with the cards on screen and the
 * page that ends up on top. The column width and icon tests build a GenCardWidget directly and
 * don't use the page.
 */
#include "CountedCards.h"
#include "UiTestSupport.h"
#include "controls/SearchInput.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "generator/Field.h"
#include "model/AdminReseller.h"
#include "shell/GenListPage.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// The list page as a user drives it: search, endless scrolling, a card opening its form or, in a
// picker, handing its id back.
namespace {
// A list of `total` records named "Card 0", "Card 1"…, answering pages of 20 and noting each request.
class ScriptedList : public GenListForm {
public:
    explicit ScriptedList(int records) : GenListForm(QStringLiteral("ScriptedList")), total(records) {}

    // One call of genListGetCards(), with its cursor already turned into the index of the first
    // card asked for.
    struct Request {
        QString search;
        int offset;
    };
    int total;
    QList<Request> requests;

    // A page ends at the total or 20 cards further, whichever comes first: with 45 records,
    // offsets 0, 20 and 40 give 20, 20 and 5 cards, and offset 45 gives none. The search text is
    // noted but filters nothing, so a search also answers with 20 cards.
    QCoro::Task<QList<GenCard>> genListGetCards(GenControls, QString search,
                                                std::optional<GenListCursor> after, qint64,
                                                QString) override {
        const int offset = CountedCards::firstIndex(after);
        // Noted before the cards are made, so that a request with an empty answer counts too.
        requests << Request{search, offset};
        QList<GenCard> cards;
        for (int i = offset; i < std::min(total, offset + 20); ++i) {
            GenControls controls{GenControl::text(QStringLiteral("Card %1").arg(i),
                                                  {.fieldName = QStringLiteral("cardTitle")}),
                                 GenControl::text(QStringLiteral("subtitle %1").arg(i),
                                                  {.fieldName = QStringLiteral("cardSubtitle")})};
            // Ids start at 100, so an id can't be mistaken for a position: the card at index 3 has
            // id 103.
            cards << CountedCards::at(GenCard({GenCardColumn::variableWidth(controls, 100)}, 100 + i), i);
        }
        co_return cards;
    }
    QCoro::Task<QString> genListGetTitle(qint64, QString) override { co_return QStringLiteral("Scripted"); }
    QCoro::Task<GenControls> genListFirstControls() override {
        // Tests find this button by its field name, "again".
        co_return GenControls{GenControl::buttonFunction(QStringLiteral("Again"), &answerRefreshAll,
                                                         {.fieldName = QStringLiteral("again")})};
    }
    // The handler doesn't touch the list. It answers with a command, and carrying that out is left
    // to the page.
    static QCoro::Task<GenAnswer> answerRefreshAll(GenControls, ScreenContext) {
        co_return GenAnswer::of(GenCommandKind::refreshAll);
    }
    // The id is in the title, so a test can tell from the opened form which card was clicked.
    QCoro::Task<QString> genFormGetTitle(qint64 id, qint64, QString) override {
        co_return QStringLiteral("card %1").arg(id);
    }
};
// Notes what the pushed page closes with.
QCoro::Task<> keep(std::optional<QVariant> *result, QCoro::Task<QVariant> task) {
    *result = co_await std::move(task);
}
} // namespace

class TestListPage : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedList> m_list;
    // Holds the pages under test. It is reset before the forms are unregistered, see cleanup().
    std::unique_ptr<MainPage> m_window;

    // Returns the page once its first load is over, or null when the wait times out. A test has to
    // check the result before using it.
    GenListPage *openList(GenListArguments arguments = {}) {
        // Without a table name the scripted list is opened.
        if (arguments.tableName.isEmpty())
            arguments.tableName = m_list->name;
        m_window->navigator()->push({kRouteGenList, arguments});
        GenListPage *page = nullptr;
        // The top page is looked up again on each round, as the pushed page may not be there yet.
        // A list that hasn't asked for anything yet isn't loading either, so at least one request
        // must have been noted as well.
        const bool loaded = QTest::qWaitFor([&] {
            page = qobject_cast<GenListPage *>(m_window->navigator()->top());
            return page && page->list() && !page->list()->isLoading() && !m_list->requests.isEmpty();
        });
        // After a timeout page may still point to a half loaded list, so the flag decides and not
        // the pointer.
        return loaded ? page : nullptr;
    }

private slots:
    void init() {
        GenListForm::clearRegisteredAll();
        // 45 records make two full pages and a last one of 5.
        m_list = std::make_shared<ScriptedList>(45);
        GenListForm::registerForm(m_list);
        m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // The window goes first, so that no page is left on screen when its form is taken out of the
    // registry.
    void cleanup() {
        m_window.reset();
        GenListForm::clearRegisteredAll();
    }

    // Opening the list is request 1 and the typed text must be request 2. A separate query for "a"
    // would make the last search or the count wrong.
    void typingQuicklySendsOneQuery() {
        GenListPage *page = openList();
        QVERIFY(page);
        QCOMPARE(m_list->requests.size(), 1);
        QCOMPARE(uitest::cardTitles(page).size(), 20);
        QVERIFY(uitest::click(page->list()->searchInput()->editor()));
        uitest::typeText(page, QStringLiteral("ab"));
        QVERIFY(page->list()->searchInput()->isDebouncing());
        QTRY_COMPARE(m_list->requests.size(), 2);
        QCOMPARE(m_list->requests.last().search, QStringLiteral("ab"));
        QCOMPARE(m_list->requests.last().offset, 0);
        QTRY_VERIFY(!page->list()->isLoading());
        // Counted again after loading, to catch a second query that comes late.
        QCOMPARE(m_list->requests.size(), 2);
        // The cards were replaced, not added to.
        QCOMPARE(page->list()->cards().size(), 20);
    }

    // The list grows from 20 to 40 to 45 cards, and a fourth request gets an empty answer.
    void scrollingToTheEndAsksForTheNextPage() {
        m_window->resize(1280, 400); // shorter than a page of cards
        GenListPage *page = openList();
        QVERIFY(page);
        QScrollArea *scroll = page->list()->scrollArea();
        // The cards must be laid out higher than the view first; without a scroll range there is
        // no end to scroll to.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        uitest::scrollToEnd(scroll);
        QTRY_COMPARE(page->list()->cards().size(), 40);
        QTRY_VERIFY(!page->list()->isLoading());
        // New cards lengthen the range only after layout. Until the maximum is past the current
        // value the bar is already at its end, and scrolling there would change nothing.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > scroll->verticalScrollBar()->value());
        uitest::scrollToEnd(scroll);
        QTRY_COMPARE(page->list()->cards().size(), 45);
        QTRY_VERIFY(!page->list()->isLoading());
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > scroll->verticalScrollBar()->value());
        uitest::scrollToEnd(scroll);
        // The short page of 5 doesn't stop the list from asking once more. The requests are at
        // offsets 0, 20, 40 and 45.
        QTRY_COMPARE(m_list->requests.size(), 4);
        QCOMPARE(m_list->requests.last().offset, 45);
        QTRY_VERIFY(!page->list()->isLoading());
        // An empty answer adds nothing and leaves no progress ring.
        QCOMPARE(page->list()->cards().size(), 45);
        QVERIFY(!page->list()->findChild<QWidget *>(QStringLiteral("listProgress")));
        const QStringList titles = uitest::cardTitles(page);
        QCOMPARE(titles.size(), 45);
        QCOMPARE(titles.first(), QStringLiteral("Card 0"));
        QCOMPARE(titles.last(), QStringLiteral("Card 44"));
        // Only the last card draws the line below itself.
        const QList<GenCardWidget *> cards = page->list()->cardViews();
        QVERIFY(cards.last()->hasBottomLine());
        QVERIFY(std::none_of(cards.begin(), cards.end() - 1,
                             [](GenCardWidget *c) { return c->hasBottomLine(); }));
    }

    // With isSelect set, a tap closes the list with the card's id as the result of the push, where
    // it would otherwise open a form.
    void aPickerReturnsTheTappedCardsId() {
        auto control = GenControl::dropdown(std::nullopt, QStringLiteral("recordId"), QVariant(),
                                            QStringLiteral("Record"));
        control->childTableName = m_list->name;
        GenListArguments arguments;
        arguments.tableName = m_list->name;
        arguments.isSelect = true;
        arguments.selectControl = control;
        // Stays empty until the page closes, which tells "still open" from "closed with an invalid
        // value".
        std::optional<QVariant> result;
        // keep() waits for the page to close and then fills result. openList() can't be used here,
        // because it drops the task that push() returns.
        auto waiting = keep(&result, m_window->navigator()->push({kRouteGenList, arguments}));
        GenListPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<GenListPage *>(m_window->navigator()->top())) && page->list() &&
                    page->list()->cardViews().size() == 20);
        // Index 3, so the id handed back is 100 + 3.
        QVERIFY(uitest::click(page->list()->cardViews().at(3)));
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toLongLong(), 103);
    }

    void aCardOpensItsRecordsForm() {
        GenListPage *page = openList();
        QVERIFY(page);
        QVERIFY(uitest::click(page->list()->cardViews().at(2)));
        QTRY_VERIFY(uitest::topForm(*m_window));
        // Index 2 is record 102, and the title comes from genFormGetTitle() for that id.
        QCOMPARE(uitest::topForm(*m_window)->arguments()->objectId, 102);
        QCOMPARE(uitest::topForm(*m_window)->arguments()->title, QStringLiteral("card 102"));
    }

    // A click anywhere on a card opens it, also on its texts, and in the phone layout where a tap is
    // the only way in.
    void aClickAnywhereOnACardOpensIt_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("where");
        // Two window sizes times four places make eight rows, named like "phone, title". The 600
        // here only picks the row's name; the layout follows from the size the test gives its
        // window.
        for (const QSize size : {QSize(1280, 800), QSize(400, 760)}) {
            const QByteArray layout = size.width() < 600 ? "phone, " : "wide, ";
            for (const char *where : {"title", "subtitle", "right of the texts", "bottom edge"})
                QTest::newRow(QByteArray(layout + where).constData()) << size << QString::fromLatin1(where);
        }
    }
    void aClickAnywhereOnACardOpensIt() {
        QFETCH(QSize, window);
        QFETCH(QString, where);
        // Resized before the list opens, so its cards are built for this layout from the start.
        m_window->resize(window);
        GenListPage *page = openList();
        QVERIFY(page);
        GenCardWidget *card = page->list()->cardViews().at(1);
        QTRY_VERIFY(card->isVisible());
        QWidget *title = card->findChild<QWidget *>(QStringLiteral("cardTitle"));
        QWidget *subtitle = card->findChild<QWidget *>(QStringLiteral("cardSubtitle"));
        QVERIFY(title && subtitle);
        // The first two places press a child widget, 10 pixels from its left edge, and the press
        // must still reach the card. The other two press the card itself, away from its texts.
        if (where == QLatin1String("title"))
            QVERIFY(uitest::click(title, QPoint(10, title->height() / 2)));
        else if (where == QLatin1String("subtitle"))
            QVERIFY(uitest::click(subtitle, QPoint(10, subtitle->height() / 2)));
        else if (where == QLatin1String("right of the texts")) // left of the scroll bar over the list
            QVERIFY(uitest::click(card, QPoint(card->width() - 40, card->height() / 2)));
        else
            QVERIFY(uitest::click(card, QPoint(card->width() / 2, card->height() - 2)));
        QTRY_VERIFY(uitest::topForm(*m_window));
        QCOMPARE(uitest::topForm(*m_window)->arguments()->objectId, 101);
    }

    // A first control answering "REFRESH_ALL" drops the cards and the search and starts again.
    void refreshAllStartsTheListAgain() {
        // A search is typed first, so there is something to drop. The requests are then the
        // opening one, one for "x", and a third with an empty search from offset 0.
        GenListPage *page = openList();
        QVERIFY(page);
        QVERIFY(uitest::click(page->list()->searchInput()->editor()));
        uitest::typeText(page, QStringLiteral("x"));
        QTRY_COMPARE(m_list->requests.size(), 2);
        QTRY_VERIFY(!page->list()->isLoading());
        const int key = page->listKey();
        auto *again = qobject_cast<Button *>(uitest::viewOf(page, QStringLiteral("again")));
        QVERIFY(again);
        QVERIFY(uitest::click(again));
        // Exactly one higher: a single click restarts the list once.
        QTRY_COMPARE(page->listKey(), key + 1);
        QTRY_COMPARE(m_list->requests.size(), 3);
        QCOMPARE(m_list->requests.last().search, QString());
        QCOMPARE(m_list->requests.last().offset, 0);
        QCOMPARE(page->list()->searchText(), QString());
    }

    void columnWidthsFollowTheFormula_data() {
        QTest::addColumn<double>("screen");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<int>("expected");
        // 1280 wide, padding 140 on each side for 1000, fixed 22 + 100 + 20, gap 20.
        QTest::newRow("wide") << 1280.0 << false << false << 836;
        // Being embedded costs the variable column 8 pixels, 836 against 828.
        QTest::newRow("wide, embedded") << 1280.0 << false << true << 828;
        // A phone: no side padding, fixed 122 + 8, gap 10.
        QTest::newRow("phone") << 400.0 << true << false << 258;
    }

    // The fixed columns must keep their 22 and 100 pixels in every row; just the variable one
    // follows the screen, phone and embedded values.
    void columnWidthsFollowTheFormula() {
        QFETCH(double, screen);
        QFETCH(bool, phone);
        QFETCH(bool, embedded);
        QFETCH(int, expected);
        GenCard card({GenCardColumn::fixedWidth({GenControl::text(QStringLiteral("a"))}, 22),
                      GenCardColumn::fixedWidth({GenControl::text(QStringLiteral("b"))}, 100),
                      GenCardColumn::variableWidth({GenControl::text(QStringLiteral("c"))}, 100)},
                     7);
        GenCardWidget::Inputs inputs;
        inputs.card = card;
        inputs.isEmbedded = embedded;
        GenCardWidget view(inputs);
        // Screen width and phone layout are handed in by the row, so the result doesn't depend on
        // the display the test runs on.
        view.applyScreenWidth(screen, phone);
        view.resize(int(screen), 60);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.columnWidths(), (QList<int>{22, 100, expected}));
    }

    // The 22-pixel column of a record waiting for synchronization holds its 20-pixel icon whole.
    void synchronizationIconIsWholeInItsColumn() {
        // The flag on the record is what makes Field::card() add the icon column, expected as the
        // last one.
        AdminReseller record;
        record.externalIntId = 4;
        record.isToSynchronize = true;
        GenCardWidget::Inputs inputs;
        inputs.card = Field::card(QStringLiteral("Kust Informatica"), QString(), record);
        inputs.isListContext = true;
        GenCardWidget view(inputs);
        view.applyScreenWidth(1000, false);
        view.resize(1000, 60);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.columnWidths().constLast(), 22);
        auto *icon = view.findChild<QWidget *>(QStringLiteral("icon"));
        QVERIFY(icon);
        // The visible region leaves out what a parent clips, so an icon cut off by its column
        // would measure less than 20 here, while its width() would not show it. It is empty for a
        // hidden widget, hence the wait for exposure above.
        QCOMPARE(icon->visibleRegion().boundingRect().width(), 20);
    }
};

QTEST_MAIN(TestListPage)
#include "tst_listpage.moc"
