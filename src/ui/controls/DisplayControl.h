#pragma once

#include "controls/ControlView.h"

// The base of the display controls that run the control's validate callback (text, icon, image,
// timer): the validation pipeline of the inputs without being a field of the form.
class DisplayControl : public ControlView {
    Q_OBJECT
public:
    QWidget *focusTarget() const override { return nullptr; }
    std::pair<bool, QString> validateField(bool) override { return {true, QString()}; }
    QVariant formFieldValue() const override { return control().value; }

protected:
    using ControlView::ControlView;
    void showState() override {}

    // Runs the steps and shows the remaining text in a pop-up with "OK"; nothing when the view
    // is gone meanwhile.
    static QCoro::Task<> validateAndShow(QPointer<DisplayControl> self, ValidationSteps steps);
};
