#pragma once

#include "form/FormState.h"
#include "generator/GenArguments.h"
#include "generator/GenCommand.h"

#include <QCoro/QCoroTask>
#include <functional>

// The shared form actions behind buttons and title-bar actions. Every step after a wait checks that
// the page is still shown before it navigates or shows a pop-up. Parameters are taken by value:
// the caller's objects may be gone by the time the action resumes.
class FormActions {
public:
    static QCoro::Task<> onClickButton(ScreenContext context, GenControls controls, GenControlPtr control,
                                       GenFormArguments arguments, GenOnCommand onCommand, FormKey formKey,
                                       bool isListContext, qint64 objectId);
    // Runs a function button's validate callback; false for every other kind of button.
    static QCoro::Task<bool> validate(ScreenContext context, GenControlPtr control, GenControls controls,
                                      qint64 objectId, GenOnCommand onCommand);
    static QCoro::Task<qint64> save(ScreenContext context, GenFormArguments arguments, GenControls controls,
                                    FormKey formKey, bool goBackToList = true);
    static QCoro::Task<> deleteRecord(ScreenContext context, QString tableName, qint64 objectId,
                                      GenOnCommand onCommand, bool goBack = true);
    static QCoro::Task<> edit(ScreenContext context, GenFormArguments arguments, GenOnCommand onCommand);
    static void select(const ScreenContext &context, qint64 objectId, bool isSelect);
    // Whether the form may be left now; otherwise the definition's answer is shown (a question
    // whose OK runs onConfirmed, or a message).
    static bool genFormNavigateBack(const ScreenContext &context, std::function<void()> onConfirmed);
    static void showError(const ScreenContext &context, const QString &message);

private:
    static QCoro::Task<> openChildTable(ScreenContext context, GenControls controls, GenControlPtr control,
                                        GenFormArguments arguments, GenOnCommand onCommand, FormKey formKey,
                                        qint64 objectId);
};
