/*
 * Runs the uitest helpers against bare Qt widgets and checks both what a helper returns and what
 * the widget then holds or signals. Two of the tests are table-driven: a slot ending in _data
 * fills rows, and Qt Test calls the slot with the same name once per row. The widgets live on the
 * stack of their test, so no test depends on another having run first.
 */
#include "UiTestSupport.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

// The helpers the screens' tests drive widgets with, against plain widgets of the toolkit.
class TestUiSupport : public QObject {
    Q_OBJECT

private slots:
    void pickDropdownItemSignalsTheChoice_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("picked"); // -1: refused
        QTest::newRow("an entry") << "Beta" << 1;
        QTest::newRow("no such entry") << "Gamma" << -1;
    }

    void pickDropdownItemSignalsTheChoice() {
        QFETCH(QString, text);
        QFETCH(int, picked);
        QComboBox box;
        box.addItems({"Alpha", "Beta"});
        QList<int> activated;
        connect(&box, &QComboBox::activated, this, [&activated](int index) { activated << index; });
        QCOMPARE(uitest::pickDropdownItem(&box, text), picked >= 0);
        QCOMPARE(activated, picked >= 0 ? QList<int>{picked} : QList<int>{});
        // A filled combo box starts at index 0, so a refused text must leave it there: max(-1, 0)
        // is 0, while "Beta" expects max(1, 0) = 1.
        QCOMPARE(box.currentIndex(), std::max(picked, 0));
    }

    void pickDateStaysInTheCalendarsRange_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("picked");
        QTest::newRow("in range") << QDate(2024, 2, 29) << true;
        // The day right after the range ends, so that a bound that is off by one shows.
        QTest::newRow("after the last day") << QDate(2031, 1, 1) << false;
        QTest::newRow("invalid") << QDate() << false;
    }

    void pickDateStaysInTheCalendarsRange() {
        QFETCH(QDate, date);
        QFETCH(bool, picked);
        QCalendarWidget calendar;
        calendar.setDateRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
        // The calendar starts with a selection of its own that depends on today, so a refusal is
        // compared with this value and not with a fixed date.
        const QDate before = calendar.selectedDate();
        QList<QDate> clicked;
        connect(&calendar, &QCalendarWidget::clicked, this, [&clicked](QDate day) { clicked << day; });
        QCOMPARE(uitest::pickDate(&calendar, date), picked);
        QCOMPARE(calendar.selectedDate(), picked ? date : before);
        QCOMPARE(clicked.size(), picked ? 1 : 0);
    }

    void scrollToEndAndCardTitlesReadWhatIsShown() {
        QScrollArea area;
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        // Added out of order: the titles are read top to bottom.
        for (const char *title : {"Brasserie", "Atelier", "Café"}) {
            auto *card = new QLabel(QString::fromUtf8(title));
            card->setObjectName(QStringLiteral("cardTitle"));
            // Three cards of 300 pixels in an area 200 high give the scroll bar a range.
            card->setMinimumHeight(300);
            column->addWidget(card);
        }
        // Moves "Café" from the last place to the first. Only the layout order changes: among the
        // children of the list it is still the last, so titles read in child order would fail.
        column->insertWidget(0, column->itemAt(2)->widget());
        // The layout has to be on the list before this call, and the area owns the list from here
        // on.
        area.setWidget(list);
        area.resize(300, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(uitest::cardTitles(&area), (QStringList{"Café", "Brasserie", "Atelier"}));
        uitest::scrollToEnd(&area);
        // Without a range the next comparison would hold as 0 == 0 even if nothing had scrolled.
        QVERIFY(area.verticalScrollBar()->maximum() > 0);
        QCOMPARE(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
    }

    void pixelAtReadsTheShownColour() {
        QWidget box;
        box.setAutoFillBackground(true);
        QPalette palette = box.palette();
        // Three different channel values, so that a swap of red and blue would be noticed.
        palette.setColor(QPalette::Window, QColor(0x00, 0x57, 0x9B));
        box.setPalette(palette);
        box.resize(20, 20);
        QCOMPARE(uitest::pixelAt(&box, QPoint(10, 10)), QColor(0x00, 0x57, 0x9B));
    }
};

QTEST_MAIN(TestUiSupport)
#include "tst_uisupport.moc"
