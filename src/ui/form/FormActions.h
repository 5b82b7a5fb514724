#pragma once

#include "controls/FormState.h"
#include "generator/GenArguments.h"
#include "generator/GenCommand.h"
#include "generator/GenListForm.h"

#include <QCoro/QCoroTask>
#include <functional>

// The shared form actions behind buttons and title-bar actions, on the screen definition of the
// form (`definition`, which the page took when it opened). Every step after a wait checks that the
// page is still shown before it navigates or shows a pop-up. Parameters are taken by value: the
// caller's objects may be gone by the time the action resumes.
class FormActions {
public:
    static QCoro::Task<> onClickButton(ScreenContext context, GenListFormPtr definition, GenControls controls,
                                       GenControlPtr control, GenFormArguments arguments,
                                       GenOnCommand onCommand, FormKey formKey, bool isListContext,
                                       qint64 objectId);
    // Runs a function button's validate callback; false for every other kind of button.
    static QCoro::Task<bool> validate(ScreenContext context, GenControlPtr control, GenControls controls,
                                      qint64 objectId, GenOnCommand onCommand);
    // The saved record's id, 0 when nothing was saved (the reason is shown).
    static QCoro::Task<qint64> save(ScreenContext context, GenListFormPtr definition,
                                    GenFormArguments arguments, GenControls controls, FormKey formKey,
                                    bool goBackToList = true);
    static QCoro::Task<> deleteRecord(ScreenContext context, GenListFormPtr definition, qint64 objectId,
                                      GenOnCommand onCommand, bool goBack = true);
    static QCoro::Task<> edit(ScreenContext context, GenListFormPtr definition, GenFormArguments arguments,
                              GenOnCommand onCommand);
    static void select(const ScreenContext &context, qint64 objectId, bool isSelect);
    // Whether the form may be left now; otherwise the definition's answer is shown (a question
    // whose OK runs onConfirmed, or a message).
    static bool genFormNavigateBack(const ScreenContext &context, const GenListFormPtr &definition,
                                    std::function<void()> onConfirmed);
    static void showError(const ScreenContext &context, const QString &message);

private:
    static QCoro::Task<> openChildTable(ScreenContext context, GenListFormPtr definition,
                                        GenControls controls, GenControlPtr control,
                                        GenFormArguments arguments, GenOnCommand onCommand, FormKey formKey,
                                        qint64 objectId);
};
