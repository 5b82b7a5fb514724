#pragma once

#include "base/ApiParam.h"
#include "model/AdminUser.h"

#include <QCoro/QCoroTask>
#include <optional>
#include <utility>

class Store;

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

    // Signs in against the cloud, opens the local store (emptied first when `reset`) and runs the
    // first import. Answers "" on success, else the message to show. Refused while another
    // sign-in runs.
    static QCoro::Task<QString> login(QString userName, QString password, bool reset);
    static bool isSigningIn();
    // After the cloud refused the session's token (SessionRefusal): signs the current user in
    // again and takes only the new token; the store, the user and every waiting edit stay, and
    // the refused runs resume. Answers "" on success, else the message to show.
    static QCoro::Task<QString> signInAgain(QString password);
    // Empties the token, forgets the user and closes the local store.
    static QCoro::Task<> logout();

    // The documents directory taken at the last login.
    static QString documentsDirectory();

    // (token, error): exactly one of them is not empty. The token is never written anywhere.
    static QCoro::Task<std::pair<QString, QString>> _loginAdmin(QString userName, QString password);
    static QCoro::Task<> _clearDatabase(Store &store); // never suspends: `store` is used within the call
    static QCoro::Task<QString> _signIn(QString userName, QString password, bool reset);
};
