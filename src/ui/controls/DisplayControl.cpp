/*
 * Runs the validation pipeline and pops up its message, staying silent when the message is empty
 * or the view is gone.
 */
#include "controls/DisplayControl.h"

#include "controls/Popup.h"

QCoro::Task<> DisplayControl::validateAndShow(QPointer<DisplayControl> self, ValidationSteps steps) {
    auto validating = runValidation(self.data(), steps);
    const std::optional<Validation> outcome = co_await validating;
    if (self && outcome && !outcome->message.isEmpty())
        showPopupMessage(self, outcome->message);
}
