#include "UiTestSupport.h"
#include "controls/SearchInput.h"
#include "form/GenCardWidget.h"
#include "form/GenListWidget.h"
#include "generator/GenListChanges.h"
#include "model/AdminCompany.h"
#include "shell/AppStart.h"
#include "shell/GenListPage.h"
#include "store/LocalStoreService.h"
#include <QLineEdit>

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {
qint64 nextSqlId = 1;

// Companies written in one transaction, as an import writes a batch.
void writeCompanies(const QStringList &names) {
    QList<AdminCompany> companies;
    for (const QString &name : names) {
        AdminCompany company;
        company.externalIntId = nextSqlId++;
        company.name = name;
        companies << company;
    }
    LocalStoreService::get().collection<AdminCompany>().putMany(companies);
}

QStringList numbered(const QString &prefix, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QStringLiteral(" %1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// A turn of the mouse wheel over the list, as the platform delivers it.
void turnWheel(QScrollArea *scroll, int notches) {
    QWidget *viewport = scroll->viewport();
    const QPointF at = QRectF(viewport->rect()).center();
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QCoreApplication::processEvents();
}

GenCardWidget *focusedCard() {
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *card = qobject_cast<GenCardWidget *>(w))
            return card;
    return nullptr;
}

int topInViewport(GenListWidget *list, qint64 cardId) {
    for (GenCardWidget *view : list->cardViews())
        if (view->cardId() == cardId)
            return view->mapTo(list->scrollArea()->viewport(), QPoint()).y();
    return -1;
}
} // namespace

// A company list on screen while an import writes companies: the new ones show where they belong,
// and what the user looks at stays where it is.
class TestListRefresh : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;
    std::unique_ptr<MainPage> m_window;

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        LocalStoreService::setDataDirectory(m_dataDir.path());
        AppStart::registerScreens();
        writeCompanies(numbered(QStringLiteral("Bakery"), 60));
    }
    void cleanupTestCase() { m_window.reset(); }

    void writtenCompaniesShowWithoutMovingTheFocusedCard() {
        // Phone-sized: a card reached with Tab is focused, not opened.
        QVERIFY(uitest::showActiveWindow(m_window, QSize(420, 700)));
        uitest::pushList(*m_window, QStringLiteral("AdminCompany"));
        GenListPage *page = nullptr;
        QTRY_VERIFY((page = uitest::topList(*m_window)) && page->list() &&
                    page->list()->cards().size() == 20);
        GenListWidget *list = page->list();
        QScrollArea *scroll = list->scrollArea();
        QScrollBar *bar = scroll->verticalScrollBar();

        // Down the list by the wheel until all 60 are loaded.
        for (int turns = 0; turns < 200 && list->cards().size() < 60; ++turns) {
            turnWheel(scroll, -3);
            QTest::qWait(5);
        }
        QTRY_COMPARE(list->cards().size(), 60);
        QTRY_VERIFY(!list->isLoading());

        // Back up a little, then Tab to the first card below the top of the view, as a keyboard user.
        turnWheel(scroll, 6);
        QVERIFY(bar->value() > 0);
        const int from = bar->value();
        const auto inView = [&] {
            const GenCardWidget *card = focusedCard();
            return card && card->y() >= from;
        };
        QVERIFY(uitest::click(list->searchInput()->editor()));
        for (int presses = 0; presses < 400 && !inView(); ++presses)
            uitest::pressKey(page, Qt::Key_Tab);
        QVERIFY(inView());
        QTRY_VERIFY(!list->isLoading());
        const qint64 focused = focusedCard()->cardId();
        const int scrolled = bar->value();
        const int top = topInViewport(list, focused);
        QVERIFY(scrolled > 0);
        QVERIFY(top >= 0 && top < scroll->viewport()->height());
        const QString focusedTitle = uitest::cardTitles(focusedCard()).value(0);

        // Written after what is loaded: nothing on screen moves.
        writeCompanies(numbered(QStringLiteral("Zoo"), 5));
        // Written before the focused card, in two batches: it stays where it is on screen.
        writeCompanies(numbered(QStringLiteral("Atelier"), 7));
        writeCompanies({QStringLiteral("bakery 010 b")});
        QTRY_VERIFY(uitest::cardTitles(list).contains(QStringLiteral("bakery 010 b")));
        QTRY_VERIFY(!list->isLoading());
        QVERIFY(uitest::cardTitles(list).contains(QStringLiteral("Atelier 000")));

        QVERIFY(focusedCard());
        QCOMPARE(focusedCard()->cardId(), focused);
        QCOMPARE(uitest::cardTitles(focusedCard()).value(0), focusedTitle);
        QCOMPARE(topInViewport(list, focused), top);
        // Every card loaded before is still loaded, with the new ones among them, in order.
        const QStringList titles = uitest::cardTitles(list);
        for (const QString &name : numbered(QStringLiteral("Bakery"), 60))
            QCOMPARE(titles.count(name), 1);
        QStringList sorted = titles;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(titles, sorted);

        // Again with writes that all come after what is seen: not a pixel of scrolling.
        const int before = bar->value();
        writeCompanies(numbered(QStringLiteral("Zebra"), 3));
        QTest::qWait(GenListChanges::kSettleMilliseconds * 3);
        QTRY_VERIFY(!list->isLoading());
        QCOMPARE(bar->value(), before);
        QCOMPARE(focusedCard()->cardId(), focused);
    }
};

QTEST_MAIN(TestListRefresh)
#include "tst_list_refresh.moc"
