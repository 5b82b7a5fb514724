/*
 * Puts an explanatory text, an unticked box and a button on a form, and opens the login form once
 * the box is ticked. The button passes the form's controls to agreeAndContinue, which finds the
 * box again by kAgreement, the key it was built with. Nothing here stores the answer.
 */
#include "UiGenInitialize.h"

#include "base/TS.h"
#include "generator/Field.h"
#include "generator/UiHost.h"

namespace {
constexpr FlagKey kAgreement{"agreement"};
}

UiGenInitialize::UiGenInitialize() : StartScreen(QStringLiteral("Initialize")) {}

QCoro::Task<QString> UiGenInitialize::genFormGetTitle(qint64, qint64, QString) {
    co_return TS::l(QStringLiteral("Error"));
}

QCoro::Task<GenControls> UiGenInitialize::genFormGetControls(qint64, qint64, QString) {
    GenControls controls;
    controls << Field::textControl(TS::l(QStringLiteral(
        "This application allows you to manage your Orvane licenses.\nYou can manage:\n- Companies (your "
        "customers)\n- Users (your employees and your customers' employees)\n- Servers (your SQL servers "
        "hosting your customers' databases)\n- Databases (your customers' databases)\n")));
    controls << Field::checkBoxControl(
        kAgreement, false,
        TS::l(QStringLiteral("I have read the above and I agree to use this application for "
                             "managing Orvane licenses")));
    controls << GenControl::buttonFunction(TS::l(QStringLiteral("Agree and continue")),
                                           &UiGenInitialize::agreeAndContinue,
                                           {.fieldName = QStringLiteral("agree_button")});
    co_return controls;
}

QCoro::Task<GenAnswer> UiGenInitialize::agreeAndContinue(GenControls controls, ScreenContext context) {
    if (!Field::booleanGet(controls, kAgreement))
        co_return GenAnswer::say(TS::l(QStringLiteral("Please tick the agreement box to continue.")));
    // A null context, or a screen no longer shown, ends the action quietly with an empty answer.
    // The test has to come before the push, which dereferences the context.
    if (!context || !context->isShown())
        co_return GenAnswer{};
    GenFormArguments arguments;
    arguments.title = TS::l(QStringLiteral("Login"));
    arguments.tableName = QStringLiteral("Login");
    arguments.showTitleBar = true;
    // Awaited before answering, so the empty answer is returned only when the push has completed.
    auto pushed = context->push(QString(kRouteGenForm), RouteArguments(arguments));
    co_await pushed;
    co_return GenAnswer{};
}
