/*
 * Holds an optional date-time and runs the dialogs that change it, one after the other, as
 * coroutines. onShowPicker takes a snapshot of the value, awaits the dialogs that the input type
 * calls for, merges their answers and passes the result to didChange, which updates the cell and
 * emits changed. Each dialog deletes itself on closing, so the choice is copied out when it is
 * accepted. The field may vanish during a wait and is checked again before it is used.
 */
#include "controls/DateTimePickerField.h"

#include "controls/PickerCell.h"
#include "controls/Popup.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
const QDate kFirstDate(1900, 1, 1);
const QDate kLastDate(2100, 1, 1);

// A dialog of the toolkit's kind around one picker: OK accepts, the cancel text rejects.
QDialog *pickerDialog(QWidget *context, const QString &name, QWidget *picker, const QString &cancelText) {
    // The dialog belongs to the window of the cell, which is what window modality blocks; without
    // a cell it has no parent.
    auto *dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(picker);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(cancelText);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // open() returns at once, so callers can still connect to the dialog's signals before the
    // event loop delivers a click.
    dialog->open();
    picker->setFocus();
    return dialog;
}
} // namespace

// m_settings is declared before m_value and so is initialised first; m_value reads the initial
// value from it after the move. The initial text is set without emitting changed.
DateTimePickerField::DateTimePickerField(Settings settings, PickerCell *cell, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_cell(cell), m_value(m_settings.initialValue) {
    if (m_cell)
        m_cell->setText(text());
}

QString DateTimePickerField::text() const {
    return m_value ? m_value->toString(m_settings.format) : QString();
}

QCoro::Task<std::optional<QDateTime>> DateTimePickerField::onShowPicker(QPointer<DateTimePickerField> self) {
    if (!self)
        co_return std::nullopt;
    // Both dialogs start from this copy, and it is also the fallback when no new value comes out.
    const std::optional<QDateTime> current = self->m_value;
    std::optional<QDateTime> result;
    switch (self->m_settings.inputType) {
    case InputTypeT::both: {
        auto dating = _showDatePicker(self, current);
        const std::optional<QDate> date = co_await dating;
        // Cancelling the date dialog skips the time dialog and leaves result empty, so the current
        // value is kept.
        if (date && self) {
            auto timing = _showTimePicker(self, current);
            const std::optional<QTime> time = co_await timing;
            result = combine(*date, time);
        }
        break;
    }
    case InputTypeT::date: {
        auto dating = _showDatePicker(self, current);
        const std::optional<QDate> date = co_await dating;
        if (date)
            result = combine(*date, std::nullopt);
        break;
    }
    case InputTypeT::time: {
        auto timing = _showTimePicker(self, current);
        const std::optional<QTime> time = co_await timing;
        result = convert(time);
        break;
    }
    }
    if (!self)
        co_return std::nullopt;
    // A cancelled date still goes through didChange with the old value, so listeners hear of it
    // and a required field left empty gets validated.
    if (!result)
        result = current;
    self->didChange(result);
    co_return result;
}

void DateTimePickerField::didChange(const std::optional<QDateTime> &value) {
    // The value is stored first because text() formats m_value and listeners may read value()
    // during the signal.
    m_value = value;
    if (m_cell)
        m_cell->setText(text());
    emit changed(m_value);
}

QCoro::Task<std::optional<QDate>> DateTimePickerField::_showDatePicker(QPointer<DateTimePickerField> self,
                                                                       std::optional<QDateTime> current) {
    if (!self)
        co_return std::nullopt;
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDateRange(kFirstDate, kLastDate);
    // The calendar keeps its selection within the range: a current date in the year 1 opens on 1
    // January 1900. Without a value it opens on today.
    calendar->setSelectedDate(current ? current->date() : QDate::currentDate());
    QPointer<QDialog> dialog =
        pickerDialog(self->m_cell, QStringLiteral("datePicker"), calendar, self->m_settings.cancelText);
    // A double click or Enter on a day chooses it, as the toolkit's own dialog does.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    QPointer<QCalendarWidget> picked(calendar);
    QDate chosen;
    // The lambda writes into a local of the suspended coroutine, which stays alive while it awaits
    // the dialog. The date is read on acceptance because the calendar may be gone by the time the
    // coroutine resumes.
    QObject::connect(dialog, &QDialog::accepted, calendar,
                     [&chosen, picked] { chosen = picked->selectedDate(); });
    auto closing = dialogResult(dialog);
    const int result = co_await closing;
    if (result != QDialog::Accepted || !chosen.isValid())
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<QTime>> DateTimePickerField::_showTimePicker(QPointer<DateTimePickerField> self,
                                                                       std::optional<QDateTime> current) {
    if (!self)
        co_return std::nullopt;
    // Seconds are dropped, so 14:07:35 is kept as 14:07. Cancelling answers this time, not
    // "nothing": with a new date picked, the old time of day carries over to it.
    const std::optional<QTime> kept =
        current ? std::optional<QTime>(QTime(current->time().hour(), current->time().minute()))
                : std::nullopt;
    // 08:00 is just where the editor starts when there is no value; cancelling then answers no
    // time, which combine turns into 00:00.
    auto *editor = new QTimeEdit(kept.value_or(QTime(8, 0)));
    editor->setObjectName(QStringLiteral("timeEdit"));
    editor->setDisplayFormat(QStringLiteral("HH:mm"));
    QPointer<QDialog> dialog =
        pickerDialog(self->m_cell, QStringLiteral("timePicker"), editor, self->m_settings.cancelText);
    QTime chosen;
    QObject::connect(dialog, &QDialog::accepted, editor, [&chosen, editor] { chosen = editor->time(); });
    auto closing = dialogResult(dialog);
    const int result = co_await closing;
    if (result != QDialog::Accepted || !chosen.isValid())
        co_return kept;
    co_return QTime(chosen.hour(), chosen.minute());
}

// Joins a date and a time in local time at whole minutes. A missing time means midnight: 9 March
// without a time gives 9 March 00:00.
QDateTime DateTimePickerField::combine(QDate date, std::optional<QTime> time) {
    const QTime t = time.value_or(QTime(0, 0));
    const QDateTime chosen(date, QTime(t.hour(), t.minute()), Qt::LocalTime);
    if (chosen.isValid())
        return chosen;
    // A time the clocks skip on that day (spring forward): the same time elapsed since the day's
    // start, as the clock then reads it (02:30 becomes 03:30), rather than no date at all.
    return date.startOfDay(Qt::LocalTime).addSecs(t.hour() * 3600 + t.minute() * 60);
}

// A time alone needs some date to be a QDateTime, so it is put on 1 January of the year 1; no time
// stays no value.
std::optional<QDateTime> DateTimePickerField::convert(std::optional<QTime> time) {
    if (!time)
        return std::nullopt;
    return QDateTime(QDate(1, 1, 1), QTime(time->hour(), time->minute()), Qt::LocalTime);
}
