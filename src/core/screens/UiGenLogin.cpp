#include "UiGenLogin.h"

#include "AppVersion.h"
#include "FirstFormNavigation.h"
#include "base/TS.h"
#include "forms/Field.h"
#include "forms/GenAction.h"
#include "forms/GenFieldError.h"
#include "forms/UiHost.h"
#include "local/DeviceLDAO.h"
#include "session/AutoSynchronization.h"
#include "session/SessionService.h"

namespace {
constexpr GenColor kTitleColor = 0xFF00AEFF;
}

UiGenLogin::UiGenLogin() : GenListForm(QStringLiteral("Login")) {
    canDelete = false;
    canSave = false;
    maxWidth = 400;
    backgroundColors = std::array<GenColor, 2>{0xFF00579B, 0xFF00AEFF};
}

QCoro::Task<QString> UiGenLogin::genFormGetTitle(qint64, qint64, QString) {
    co_return TS::l(QStringLiteral("Login"));
}

QCoro::Task<GenControls> UiGenLogin::genFormGetControls(qint64, qint64, QString) {
    lastError.clear();
    auto reading = DeviceLDAO::getSharedPref();
    const std::optional<QString> remembered = co_await reading;

    GenControls controls;
    controls << Field::textTitle(QStringLiteral("Orvane Admin"), GenTextStyle{kTitleColor, 26, std::nullopt});
    controls << Field::textTitle(AppVersion::text(), GenTextStyle{kTitleColor, 10, std::nullopt});
    controls << Field::textControl(QString());
    controls << GenControl::textField(QStringLiteral("userName"), remembered.value_or(QString()),
                                      TS::l(QStringLiteral("user name")),
                                      {.isNotEmpty = true, .maxLength = 50});
    // As long as a user's password may be: a longer one cut to fit could never sign in.
    auto password = GenControl::textField(QStringLiteral("password"), QString(),
                                          TS::l(QStringLiteral("password")), {.maxLength = 100});
    password->isPassword = true;
    controls << password;
    controls << Field::booleanControl(false, QStringLiteral("reset"),
                                      TS::l(QStringLiteral("Reset local DB")));

    auto button = GenControl::buttonFunction(
        TS::l(QStringLiteral("Sign in")), GenAction::bind(*this, &UiGenLogin::signIn),
        {.fieldName = QStringLiteral("login_button"), .showLoadingForValidate = true});
    button->isSmall = true;
    button->buttonStyle = ButtonStyles::mainStyles();
    controls << button;
    controls << Field::textControl(QString());
    controls << Field::textControl(QString());
    co_return controls;
}

QCoro::Task<QString> UiGenLogin::signIn(GenControls controls, ScreenContext context) {
    QString userName;
    QString password;
    bool reset = false;
    try {
        userName = Field::stringGet(controls, QStringLiteral("userName"));
        password = Field::stringGet(controls, QStringLiteral("password"));
        reset = Field::booleanGet(controls, QStringLiteral("reset"));
    } catch (const GenFieldError &error) {
        co_return error.message();
    }
    if (userName.isEmpty() || password.isEmpty())
        co_return TS::l(QStringLiteral("user name and password are mandatory"));

    auto signingIn = SessionService::login(userName, password, reset);
    const QString failure = co_await signingIn;
    if (!failure.isEmpty()) {
        lastError = failure;
        co_return failure;
    }
    AutoSynchronization::instance().start();
    auto remembering = DeviceLDAO::setSharedPref(userName);
    co_await remembering;
    if (context && context->isShown())
        FirstFormNavigation::navigateToFirstForm();
    co_return QString();
}
