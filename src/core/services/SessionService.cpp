/*
 * Holds the state of the client's session in process-wide variables: the cloud parameters and the
 * signed-in user. The user is read and replaced under a mutex, logout empties both the token and
 * the user before it closes the store, and getFirstForm picks the opening screen from the user's
 * role.
 */
#include "SessionService.h"

#include "forms/TS.h"
#include "store/LocalStoreService.h"

#include <QMutex>

namespace {
QMutex userMutex; // the log stamps records from worker threads too
std::optional<AdminUser> user;
} // namespace

// Hands out the shared object itself, so a change made through the reference shows in every later
// call.
ApiParam &SessionService::apiParam() {
    static ApiParam param;
    return param;
}

void SessionService::setBaseUrl(const QString &baseUrl) { apiParam().baseUrl = baseUrl; }

// Returns a copy made under the lock, which the caller can keep using after the user changes.
std::optional<AdminUser> SessionService::currentUser() {
    QMutexLocker locker(&userMutex);
    return user;
}

void SessionService::setCurrentUser(const std::optional<AdminUser> &newUser) {
    QMutexLocker locker(&userMutex);
    user = newUser;
}

QString SessionService::userId() {
    QMutexLocker locker(&userMutex);
    return user ? user->login : QString();
}

QCoro::Task<QString> SessionService::login(QString userName, QString password, bool reset) {
    // The cloud sign-in arrives with the access objects; until then no one can sign in.
    Q_UNUSED(userName)
    Q_UNUSED(password)
    Q_UNUSED(reset)
    co_return TS::l(QStringLiteral("Server not available"));
}

QCoro::Task<> SessionService::logout() {
    apiParam().dbToken.clear();
    setCurrentUser(std::nullopt);
    co_await LocalStoreService::close();
}

GenMenuItem SessionService::getFirstForm() {
    // One copy serves both tests below, so a logout in between cannot empty it.
    const std::optional<AdminUser> user = currentUser();
    if (!user)
        return GenMenuItem(GenMenuItemType::form, TS::l(QStringLiteral("Error")), QStringLiteral("ErrorPage"),
                           TS::l(QStringLiteral("User is not logged in")));
    if (user->role == 10314) // the product administrator
        return GenMenuItem(GenMenuItemType::list, TS::l(QStringLiteral("Resellers")), QStringLiteral("AdminReseller"));
    return GenMenuItem(GenMenuItemType::list, TS::l(QStringLiteral("Companies")), QStringLiteral("AdminCompany"));
}
