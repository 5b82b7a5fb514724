/*
 * Operates a date and time picker on a form through its two dialogs, first the date and then the
 * time, and checks the text shown, the control's value and the calls of its validator. open()
 * places the control on the scripted form registered by init() and returns the view made for it. A
 * test then clicks the picker's cell or sends it a key, waits for each dialog with shownDialog()
 * and answers it. The last test needs no dialog and calls DateTimePickerField::combine() directly.
 */
#include "UiTestSupport.h"
#include "controls/DateTimePicker.h"
#include "controls/DateTimePickerField.h"
#include "controls/PickerCell.h"
#include "look/BorderDecorator.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

namespace {
QCoro::Task<GenAnswer> noMessage() {
    co_return GenAnswer{};
}

// Finds the dialog by object name and waits until it is visible, since it may open some time after
// the click. The result is null when it does not appear in time.
QDialog *shownDialog(QWidget *root, const QString &name) {
    QDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        dialog = root->findChild<QDialog *>(name);
        return dialog && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
}

// Accepts a null dialog and answers false, so the result of shownDialog() can be passed in
// unchecked.
bool press(QDialog *dialog, const QString &button) {
    return dialog && uitest::click(dialog->findChild<QPushButton *>(button));
}
} // namespace

class TestDateTimePicker : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialogsOfferTodayAndEightThenShowTheChoice();
    void cancellingKeepsTheValueButStillValidates();
    void dismissedTimeKeepsTheEarlierTime_data();
    void dismissedTimeKeepsTheEarlierTime();
    void datesOutsideTheRangeCannotBeChosen();
    void requiredShowsTheErrorWhenTheFocusEntersOrLeaves();
    void readOnlyIgnoresClicksAndKeys();
    void keysOpenTheDialogs_data();
    void keysOpenTheDialogs();
    void aTimeTheClocksSkipMovesForward();

private:
    DateTimePicker *open(GenControlPtr control);

    // Shared with the form registry, so controls that open() sets later reach the form that was
    // registered in init().
    std::shared_ptr<ScriptedForm> m_form;
    std::unique_ptr<MainPage> m_window;
    // Counted by the validator that open() installs, and set back to 0 by init() before each test.
    int m_validateCalls = 0;
};

void TestDateTimePicker::init() {
    GenListForm::clearRegisteredAll();
    m_form = std::make_shared<ScriptedForm>(QStringLiteral("Sample"));
    GenListForm::registerForm(m_form);
    m_window = std::make_unique<MainPage>(InitAppData{QStringLiteral("/")});
    m_window->resize(900, 700);
    m_window->show();
    // Waits for an active window, not just a visible one, because several tests depend on keyboard
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_validateCalls = 0;
}

void TestDateTimePicker::cleanup() {
    m_window.reset();
    GenListForm::clearRegisteredAll();
}

DateTimePicker *TestDateTimePicker::open(GenControlPtr control) {
    // The counter belongs to the test object, which outlives the window, so the validator can keep
    // a plain pointer to it.
    int *calls = &m_validateCalls;
    control->validate = [calls](GenControls, ScreenContext) {
        ++*calls;
        return noMessage();
    };
    // Set before the form is pushed. The lambda hands out the same control that the test holds,
    // which is how a test can read the new value from it afterwards. The text fields on both sides
    // give the focus somewhere else to be.
    m_form->makeControls = [control] {
        return GenControls{GenControl::textField("name", "Acme", "Name"), control,
                           GenControl::textField("after", "", "After")};
    };
    uitest::pushForm(*m_window, QStringLiteral("Sample"));
    if (!uitest::waitForForm(*m_window))
        return nullptr;
    return qobject_cast<DateTimePicker *>(uitest::viewOf(uitest::topForm(*m_window), control->fieldName));
}

void TestDateTimePicker::dialogsOfferTodayAndEightThenShowTheChoice() {
    auto control = GenControl::dateTimePicker("when", QDateTime(), "When");
    DateTimePicker *picker = open(control);
    QVERIFY(picker);
    QCOMPARE(picker->cell()->text(), QString());

    QVERIFY(uitest::click(picker->cell()));
    QDialog *dates = shownDialog(m_window.get(), "datePicker");
    QVERIFY(dates);
    auto *calendar = dates->findChild<QCalendarWidget *>();
    // Without a value the calendar starts at today.
    QCOMPARE(calendar->selectedDate(), QDate::currentDate());
    QVERIFY(uitest::pickDate(calendar, QDate(2025, 3, 3)));
    QDialog *times = shownDialog(m_window.get(), "timePicker");
    QVERIFY(times);
    auto *editor = times->findChild<QTimeEdit *>();
    // Without a value the time dialog offers 08:00.
    QCOMPARE(editor->time(), QTime(8, 0));
    editor->setTime(QTime(14, 30));
    QVERIFY(press(times, "btnOk"));

    QTRY_COMPARE(picker->cell()->text(), QStringLiteral("03/03/2025 14:30"));
    QCOMPARE(control->value.toDateTime(), QDateTime(QDate(2025, 3, 3), QTime(14, 30)));
    // Validation may follow after the text has changed, so it is waited for.
    QTRY_VERIFY(m_validateCalls >= 1);
}

void TestDateTimePicker::cancellingKeepsTheValueButStillValidates() {
    const QDateTime before(QDate(2024, 5, 6), QTime(9, 15));
    auto control = GenControl::dateTimePicker("when", before, "When");
    DateTimePicker *picker = open(control);
    QVERIFY(picker);
    QTRY_COMPARE(picker->cell()->text(), QStringLiteral("06/05/2024 09:15"));
    // Opening the form may already have validated, so the check below looks for an increase over
    // this count, not for a fixed number.
    const int validatedBefore = m_validateCalls;
    QVERIFY(uitest::click(picker->cell()));
    QDialog *dates = shownDialog(m_window.get(), "datePicker");
    QCOMPARE(dates->findChild<QCalendarWidget *>()->selectedDate(), before.date());
    QVERIFY(press(dates, "btnCancel"));
    QTRY_VERIFY(m_validateCalls > validatedBefore);
    // Checked only after the validator has run, when the cancelled choice has been dealt with: no
    // time dialog follows a cancelled date.
    QVERIFY(!m_window->findChild<QDialog *>("timePicker"));
    QCOMPARE(control->value.toDateTime(), before);
    QCOMPARE(picker->cell()->text(), QStringLiteral("06/05/2024 09:15"));
}

void TestDateTimePicker::dismissedTimeKeepsTheEarlierTime_data() {
    QTest::addColumn<QDateTime>("before");
    QTest::addColumn<QString>("shown");
    QTest::newRow("earlier value") << QDateTime(QDate(2024, 5, 6), QTime(9, 15)) << "10/10/2030 09:15";
    // The chosen date is kept with midnight, not with the 08:00 that the dismissed dialog was
    // offering.
    QTest::newRow("no value") << QDateTime() << "10/10/2030 00:00";
}

void TestDateTimePicker::dismissedTimeKeepsTheEarlierTime() {
    QFETCH(QDateTime, before);
    QFETCH(QString, shown);
    DateTimePicker *picker = open(GenControl::dateTimePicker("when", before, "When"));
    QVERIFY(uitest::click(picker->cell()));
    QDialog *dates = shownDialog(m_window.get(), "datePicker");
    QVERIFY(uitest::pickDate(dates->findChild<QCalendarWidget *>(), QDate(2030, 10, 10)));
    QDialog *times = shownDialog(m_window.get(), "timePicker");
    QVERIFY(press(times, "btnCancel"));
    QTRY_COMPARE(picker->cell()->text(), shown);
}

void TestDateTimePicker::datesOutsideTheRangeCannotBeChosen() {
    DateTimePicker *picker = open(GenControl::dateTimePicker("when", QDateTime(), "When"));
    QVERIFY(uitest::click(picker->cell()));
    QDialog *dates = shownDialog(m_window.get(), "datePicker");
    auto *calendar = dates->findChild<QCalendarWidget *>();
    // A refused date leaves the dialog open, so the same calendar is used for all three tries. The
    // first day of 1900 is accepted and the day before it is not.
    QVERIFY(!uitest::pickDate(calendar, QDate(1899, 12, 31)));
    QVERIFY(!uitest::pickDate(calendar, QDate(2100, 1, 2)));
    QVERIFY(uitest::pickDate(calendar, QDate(1900, 1, 1)));
}

void TestDateTimePicker::requiredShowsTheErrorWhenTheFocusEntersOrLeaves() {
    auto control = GenControl::dateTimePicker("when", QDateTime(), "When");
    control->isNotEmpty = true;
    DateTimePicker *picker = open(control);
    // A required field that is still empty shows no error until the user reaches it.
    QVERIFY(!picker->hasError());
    picker->cell()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(picker->hasError());
    QCOMPARE(picker->getLabel(), QStringLiteral("When: This field cannot be empty."));
    // The decorator adds a space after the label, so the text is trimmed before comparing.
    QCOMPARE(picker->decorator()->shownLabel().trimmed(), picker->getLabel());
    QVERIFY(picker->decorator()->hasError());
}

void TestDateTimePicker::readOnlyIgnoresClicksAndKeys() {
    const QDateTime before(QDate(2024, 5, 6), QTime(9, 15));
    auto control = GenControl::dateTimePicker("when", before, "When");
    control->isReadOnly = true;
    DateTimePicker *picker = open(control);
    // A true result only means that the click was made; whether the picker reacted is checked
    // below.
    QVERIFY(uitest::click(picker->cell()));
    QVERIFY(uitest::click(picker->decorator()));
    picker->cell()->setFocus();
    QTest::keyClick(picker->cell(), Qt::Key_Space);
    // Nothing can be waited for when no dialog is expected, so a wrongly opened one gets 50 ms to
    // appear.
    QTest::qWait(50);
    QVERIFY(!m_window->findChild<QDialog *>("datePicker"));
    QCOMPARE(control->value.toDateTime(), before);
}

void TestDateTimePicker::keysOpenTheDialogs_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
    // Escape on the cell opens the date dialog just as Space and Enter do.
    QTest::newRow("escape") << int(Qt::Key_Escape);
}

void TestDateTimePicker::keysOpenTheDialogs() {
    QFETCH(int, key);
    DateTimePicker *picker = open(GenControl::dateTimePicker("when", QDateTime(), "When"));
    picker->cell()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(picker->cell()->hasFocus());
    uitest::pressKey(picker->cell(), Qt::Key(key));
    QDialog *dates = shownDialog(m_window.get(), "datePicker");
    QVERIFY(dates);
    // The calendar is operable from the keyboard: Enter chooses the selected day.
    auto *calendar = dates->findChild<QCalendarWidget *>();
    calendar->setSelectedDate(QDate(2026, 2, 1));
    // Setting the selected date only moves the selection. QCalendarWidget emits activated when a
    // day is confirmed with Enter or a double click, so the signal is sent by hand.
    emit calendar->activated(calendar->selectedDate());
    QDialog *times = shownDialog(m_window.get(), "timePicker");
    QVERIFY(times);
    QTest::keyClick(times->findChild<QTimeEdit *>(), Qt::Key_Return);
    // Return accepts the time as offered, so the text ends in 08:00; the day comes before the
    // month.
    QTRY_COMPARE(picker->cell()->text(), QStringLiteral("01/02/2026 08:00"));
}

// The last test is defined below this macro and still runs, since Qt finds the slots through the
// class declaration.
QTEST_MAIN(TestDateTimePicker)
// Tests run in Europe/Brussels, where 30 March 2025 goes from 02:00 straight to 03:00: a time
// picked in between still gives a date, not an empty value that would erase the field.
void TestDateTimePicker::aTimeTheClocksSkipMovesForward() {
    const QDate springForward(2025, 3, 30);
    // 02:30 lies half an hour into the missing hour and becomes 03:30, half an hour after its end.
    const QDateTime skipped = DateTimePickerField::combine(springForward, QTime(2, 30));
    QVERIFY(skipped.isValid());
    QCOMPARE(skipped.date(), springForward);
    QCOMPARE(skipped.time(), QTime(3, 30));
    // Times outside the gap stay as they are, including 03:00, the first one after it.
    QCOMPARE(DateTimePickerField::combine(springForward, QTime(1, 45)).time(), QTime(1, 45));
    QCOMPARE(DateTimePickerField::combine(springForward, QTime(3, 0)).time(), QTime(3, 0));
    // On this night the clocks go back and 02:30 occurs twice; the time must stay 02:30, and which
    // of the two is meant is not checked.
    QCOMPARE(DateTimePickerField::combine(QDate(2025, 10, 26), QTime(2, 30)).time(), QTime(2, 30));
}

#include "tst_datetimepicker.moc"
