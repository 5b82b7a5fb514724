#pragma once

#include "generator/GenEnums.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <optional>

class PickerCell;

// The date-time field of a form: its value, the value as formatted text in its cell, and the
// date and time dialogs through which alone it changes.
class DateTimePickerField : public QObject {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QDateTime> initialValue;
        bool enabled = true;
        InputTypeT inputType = InputTypeT::both;
        QString format = QStringLiteral("dd/MM/yyyy HH:mm");
        QString cancelText;
    };

    DateTimePickerField(Settings settings, PickerCell *cell, QObject *parent = nullptr);

    const std::optional<QDateTime> &value() const { return m_value; }
    QString text() const;
    const Settings &settings() const { return m_settings; }

    // Runs the dialogs; the chosen value, or none when the field went away meanwhile. A cancelled
    // dialog answers the current value.
    static QCoro::Task<std::optional<QDateTime>> onShowPicker(QPointer<DateTimePickerField> self);
    // Sets the value and its text; the change callback runs even when nothing changed.
    void didChange(const std::optional<QDateTime> &value);

    static QDateTime combine(QDate date, std::optional<QTime> time);
    static std::optional<QDateTime> convert(std::optional<QTime> time);

signals:
    void changed(const std::optional<QDateTime> &value);

private:
    static QCoro::Task<std::optional<QDate>> _showDatePicker(QPointer<DateTimePickerField> self,
                                                             std::optional<QDateTime> current);
    static QCoro::Task<std::optional<QTime>> _showTimePicker(QPointer<DateTimePickerField> self,
                                                             std::optional<QDateTime> current);

    Settings m_settings;
    QPointer<PickerCell> m_cell;
    std::optional<QDateTime> m_value;
};
