#include "UiGenLogin.h"

#include "AppVersion.h"
#include "FirstFormNavigation.h"
#include "base/TS.h"
#include "cloud/CloudProxy.h"
#include "generator/BrandColors.h"
#include "generator/Field.h"
#include "generator/GenAction.h"
#include "generator/GenAnswer.h"
#include "generator/GenFieldError.h"
#include "generator/UiHost.h"
#include "local/DeviceLDAO.h"
#include "session/AutoSynchronization.h"
#include "session/SessionService.h"
#include "sync/ExportRetry.h"

#include <QSslSocket>
#include <QTimer>
#include <utility>

namespace {
constexpr GenColor kTitleColor = BrandColors::lightBlue;

// Loaded once while the form waits for the user: the TLS library, which the sign-in's first call
// would load, and the platform's network backend, which the export's retries listen to once signed
// in. Each takes the window's thread for several milliseconds; in the middle of the sign-in
// they would add to the wait for the first list. One after the other, apart, so that the form
// stays smooth meanwhile.
void prepareNetwork() {
    constexpr int kApartMs = 100;
    static bool prepared = false;
    if (std::exchange(prepared, true))
        return;
    QTimer::singleShot(0, [] { QSslSocket::supportsSsl(); });
    QTimer::singleShot(kApartMs, &ExportRetry::prepare);
}
} // namespace

UiGenLogin::UiGenLogin() : StartScreen(QStringLiteral("Login")) {}

QCoro::Task<QString> UiGenLogin::genFormGetTitle(qint64, qint64, QString) {
    co_return TS::l(QStringLiteral("Login"));
}

QCoro::Task<GenControls> UiGenLogin::genFormGetControls(qint64, qint64, QString) {
    auto reading = DeviceLDAO::getSharedPref();
    const std::optional<QString> remembered = co_await reading;

    GenControls controls;
    controls << Field::textTitle(QStringLiteral("Orvane Admin"), GenTextStyle{kTitleColor, 26, std::nullopt});
    controls << Field::textTitle(AppVersion::text(), GenTextStyle{kTitleColor, 10, std::nullopt});
    controls << Field::textControl(QString());
    controls << GenControl::textField(LoginField::userName, remembered.value_or(QString()),
                                      TS::l(QStringLiteral("user name")),
                                      {.isNotEmpty = true, .maxLength = 50});
    // As long as a user's password may be: a longer one cut to fit could never sign in.
    auto password = GenControl::textField(LoginField::password, QString(), TS::l(QStringLiteral("password")),
                                          {.maxLength = 100});
    password->isPassword = true;
    controls << password;
    // Asked for once a proxy has wanted them in this run of the program; kept in memory only.
    const bool proxyAsked = CloudProxy::credentialsAsked() || !CloudProxy::credentials().isEmpty();
    auto proxyUser = GenControl::textField(LoginField::proxyUser, CloudProxy::credentials().user,
                                           TS::l(QStringLiteral("proxy user name")), {.maxLength = 100});
    auto proxyPassword = GenControl::textField(LoginField::proxyPassword, QString(),
                                               TS::l(QStringLiteral("proxy password")), {.maxLength = 200});
    proxyPassword->isPassword = true;
    proxyUser->isVisible = proxyPassword->isVisible = proxyAsked;
    controls << proxyUser << proxyPassword;
    controls << Field::booleanControl(false, LoginField::reset, TS::l(QStringLiteral("Reset local DB")));

    auto button = GenControl::buttonFunction(
        TS::l(QStringLiteral("Sign in")), GenAction::bind(*this, &UiGenLogin::signIn),
        {.fieldName = QStringLiteral("login_button"), .showLoadingForValidate = true});
    button->isSmall = true;
    button->buttonStyle = ButtonStyles::mainStyles();
    controls << button;
    controls << Field::textControl(QString());
    controls << Field::textControl(QString());
    prepareNetwork();
    co_return controls;
}

QCoro::Task<GenAnswer> UiGenLogin::signIn(GenControls controls, ScreenContext context) {
    QString userName;
    QString password;
    bool reset = false;
    try {
        userName = Field::stringGet(controls, LoginField::userName);
        password = Field::stringGet(controls, LoginField::password);
        reset = Field::booleanGet(controls, LoginField::reset);
    } catch (const GenFieldError &error) {
        co_return GenAnswer::say(error.message());
    }
    if (userName.isEmpty() || password.isEmpty())
        co_return GenAnswer::say(TS::l(QStringLiteral("user name and password are mandatory")));
    const GenControlPtr proxyUser = Field::getControl(controls, LoginField::proxyUser);
    if (proxyUser && proxyUser->isVisible) {
        const QString user = Field::stringGet(controls, LoginField::proxyUser);
        const QString secret = Field::stringGet(controls, LoginField::proxyPassword);
        if (!user.isEmpty() && !secret.isEmpty())
            CloudProxy::setCredentials({user, secret});
    }

    auto signingIn = SessionService::login(userName, password, reset);
    const QString failure = co_await signingIn;
    if (!failure.isEmpty()) {
        // The cloud's own text, as the message: never read for commands.
        // A proxy wants a password: its two fields come up under the user's.
        if (CloudProxy::credentialsAsked() && proxyUser && !proxyUser->isVisible) {
            proxyUser->isVisible = true;
            if (const GenControlPtr secret = Field::getControl(controls, LoginField::proxyPassword))
                secret->isVisible = true;
            co_return GenAnswer{failure, {GenCommandKind::updateControls}};
        }
        co_return GenAnswer::say(failure);
    }
    AutoSynchronization::instance().start();
    auto remembering = DeviceLDAO::setSharedPref(userName);
    co_await remembering;
    if (context && context->isShown())
        FirstFormNavigation::navigateToFirstForm();
    co_return GenAnswer{};
}
