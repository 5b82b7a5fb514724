#include "SessionService.h"

#include "AutoSynchronization.h"
#include "Login.h"
#include "base/TS.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "cloud/NetworkAccess.h"
#include "local/AdminLogLDAO.h"
#include "local/LogService.h"
#include "store/LocalStoreService.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"

#include <QDebug>

#include <QMutex>

namespace {
QMutex userMutex; // the log stamps records from worker threads too
std::optional<AdminUser> user;
QString documentsDir;
} // namespace

ApiParam &SessionService::apiParam() {
    return ApiParam::current();
}

void SessionService::setBaseUrl(const QString &baseUrl) {
    apiParam().baseUrl = baseUrl;
}

std::optional<AdminUser> SessionService::currentUser() {
    QMutexLocker locker(&userMutex);
    return user;
}

void SessionService::setCurrentUser(const std::optional<AdminUser> &newUser) {
    QMutexLocker locker(&userMutex);
    user = newUser;
    LogService::setUserId(newUser ? newUser->login : QString());
}

QString SessionService::userId() {
    QMutexLocker locker(&userMutex);
    return user ? user->login : QString();
}

QCoro::Task<QString> SessionService::login(QString userName, QString password, bool reset) {
    const QString directory = LocalStoreService::dataDirectory();
    {
        QMutexLocker locker(&userMutex);
        documentsDir = directory;
    }
    qDebug().noquote() << "Directory: " + directory;
    co_await logout();

    const auto [token, error] = co_await _loginAdmin(userName, password);
    if (token.isEmpty())
        co_return error;
    apiParam().dbToken = token;

    QString step = QStringLiteral("get the list of user");
    QString failure;
    try {
        const QList<AdminUser> users = co_await AdminUserDAO::getList(
            apiParam(), std::nullopt, BaseDAO::filterEqual(QStringLiteral("login"), userName));
        if (users.isEmpty()) {
            apiParam().dbToken.clear();
            co_return TS::l(QStringLiteral("user '") + userName + QStringLiteral("' not found"));
        }
        setCurrentUser(users.first());

        step = QStringLiteral("open database");
        Store *store = co_await LocalStoreService::open();
        apiParam().logLevel = 5;
        LogService::logLevel = 5;
        AdminLogLDAO::forgetStoreState();

        if (reset) {
            step = QStringLiteral("clear database");
            co_await _clearDatabase(*store);
        }
        step = QStringLiteral("count companies in local database");
        const qint64 companies = store->collection<AdminCompany>().count();

        step = QStringLiteral("import data");
        co_await LocalStoreImport::importAll(companies == 0);
        co_return QString();
    } catch (const Failure &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    co_return TS::l(QStringLiteral("Cannot ") + TS::l(step) + QStringLiteral(": ") + failure);
}

QCoro::Task<std::pair<QString, QString>> SessionService::_loginAdmin(QString userName, QString password) {
    HttpRequest request;
    request.method = "POST";
    request.url = BaseDAO::url(apiParam(), QStringLiteral("loginadmin"));
    request.headers = {{"Accept", "text/plain"}, {"content-type", "application/json"}};
    request.body = Login{userName, password}.toJson().toJson();
    try {
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        if (answer.status == 200) {
            qDebug().noquote() << "Error: statusCode = 200"; // the body is the token: never shown
            co_return std::pair{QString::fromUtf8(answer.body), QString()};
        }
        const QString body = InternetService::decodeBody(answer.body, answer.contentType);
        qDebug().noquote() << "Error: statusCode = " + QString::number(answer.status) +
                                  QStringLiteral(" : ") + body;
        if (answer.status == 401)
            co_return std::pair{QString(), TS::l(QStringLiteral("Invalid user name or password"))};
        if (answer.status == 403 && body.contains(QLatin1String("stopped")))
            co_return std::pair{QString(), TS::l(QStringLiteral("Server not available"))};
        co_return std::pair{QString(), body};
    } catch (const NetworkFailure &error) {
        qDebug().noquote() << error.message();
        co_return std::pair{QString(), TS::l(QStringLiteral("No internet connection"))};
    } catch (const std::exception &error) {
        qDebug().noquote() << QString::fromUtf8(error.what());
        co_return std::pair{QString(), QString::fromUtf8(error.what())};
    }
}

QCoro::Task<> SessionService::_clearDatabase(Store &store) {
    store.clearAll();
    AdminLogLDAO::forgetStoreState();
    co_return;
}

QString SessionService::documentsDirectory() {
    QMutexLocker locker(&userMutex);
    return documentsDir;
}

QCoro::Task<> SessionService::logout() {
    AutoSynchronization::instance().stop();
    LocalStoreExport::cancelPendingRetry();
    apiParam().dbToken.clear();
    setCurrentUser(std::nullopt);
    co_await LocalStoreService::close();
}
