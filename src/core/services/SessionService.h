#pragma once

#include "cloud/ApiParam.h"
#include "model/AdminUser.h"

#include <QMutex>
#include <optional>

// The one session of the running client: cloud connection parameters and the user logged in.
// Read from the user-interface thread; workers take copies when they start.
class SessionService {
public:
    static ApiParam &apiParam();
    static void setBaseUrl(const QString &baseUrl);

    static std::optional<AdminUser> currentUser();
    static void setCurrentUser(const std::optional<AdminUser> &user);
    // The current user's login, or "" when nobody is logged in.
    static QString userId();
};
