#pragma once

#include "controls/ControlView.h"

class BorderDecorator;
class DateTimePickerField;
class PickerCell;

// The date-time control: the value as "dd/MM/yyyy HH:mm" in a framed cell that cannot be typed
// into; a click or Space, Enter or Escape opens the date dialog and then the time dialog, and the
// choice is validated at once.
class DateTimePicker : public ControlView {
    Q_OBJECT
public:
    explicit DateTimePicker(ControlInputs inputs, QWidget *parent = nullptr);

    static const QString kFormat;

    DateTimePickerField *field() const { return m_field; }
    PickerCell *cell() const { return m_cell; }
    BorderDecorator *decorator() const { return m_frame; }
    // Opens the dialogs.
    void open();
    QCoro::Task<> setError();

    QWidget *focusTarget() const override;
    std::pair<bool, QString> validateField(bool showError) override;
    void saveField() override;
    QVariant formFieldValue() const override;

protected:
    void showState() override;

private:
    static QCoro::Task<> runSetError(QPointer<DateTimePicker> self);
    static QCoro::Task<> pick(QPointer<DateTimePicker> self);

    PickerCell *m_cell = nullptr;
    BorderDecorator *m_frame = nullptr;
    DateTimePickerField *m_field = nullptr;
    bool m_picking = false;
};
