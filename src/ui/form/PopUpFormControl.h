#pragma once

#include "controls/ControlView.h"

class BorderDecorator;
class PickerCell;
#include <QDialog>

// A summary in a framed cell that opens a dialog with the controls of its group. The dialog edits
// copies of them: the form's records change only when the user presses OK.
class PopUpFormControl : public ControlView {
    Q_OBJECT
public:
    explicit PopUpFormControl(ControlInputs inputs, QWidget *parent = nullptr);

    // Opens the dialog (popupClicked).
    void showPop();
    // Runs the plug-in and the definition's callback; button is 1 for OK and 0 for CANCEL.
    QCoro::Task<> validate(int button);
    // The dialog while it is open.
    QDialog *dialog() const { return m_dialog; }
    PickerCell *cell() const { return m_cell; }

    QWidget *focusTarget() const override;
    std::pair<bool, QString> validateField(bool) override { return {true, QString()}; }
    QVariant formFieldValue() const override { return control().value; }

protected:
    void showState() override;

private:
    static QCoro::Task<> close(QPointer<PopUpFormControl> self, int button);
    static QCoro::Task<bool> runValidate(QPointer<PopUpFormControl> self, int button);
    QString summary() const;

    PickerCell *m_cell = nullptr;
    BorderDecorator *m_frame = nullptr;
    QPointer<FormState> m_subFormState;
    QPointer<QDialog> m_dialog;
    // The copies of the group's controls that the open dialog edits.
    GenControls m_editing;
};
