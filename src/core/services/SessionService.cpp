#include "SessionService.h"

namespace {
QMutex userMutex; // the log stamps records from worker threads too
std::optional<AdminUser> user;
} // namespace

ApiParam &SessionService::apiParam() {
    static ApiParam param;
    return param;
}

void SessionService::setBaseUrl(const QString &baseUrl) { apiParam().baseUrl = baseUrl; }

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
