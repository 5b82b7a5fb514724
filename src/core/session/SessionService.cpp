#include "SessionService.h"

#include "AutoSynchronization.h"
#include "Login.h"
#include "base/TS.h"
#include "cloud/AdminDAOs.h"
#include "cloud/InternetService.h"
#include "cloud/NetworkAccess.h"
#include "local/AdminLogLDAO.h"
#include "local/ApiSettings.h"
#include "local/LogService.h"
#include "store/LocalStoreService.h"
#include "store/RunLock.h"
#include "sync/BackgroundWorker.h"
#include "sync/LocalStoreExport.h"
#include "sync/LocalStoreImport.h"
#include "sync/SyncService.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QMutex>
#include <exception>

namespace {
QMutex userMutex; // the log stamps records from worker threads too
std::optional<AdminUser> user;
QString documentsDir;
bool signingIn = false; // user-interface thread only

// The one sign-in of the process, held while it runs; not held when another one runs.
class SignInTurn {
public:
    SignInTurn() : m_held(!signingIn) { signingIn = true; }
    ~SignInTurn() {
        if (m_held)
            signingIn = false;
    }
    SignInTurn(const SignInTurn &) = delete;
    SignInTurn &operator=(const SignInTurn &) = delete;
    bool held() const { return m_held; }

private:
    bool m_held;
};

// Longer than any session token a cloud hands out, short enough for every HTTP header.
constexpr qsizetype kMaxTokenLength = 4096;

// Why the body of a successful sign-in answer cannot be used as the session token, "" when it can.
// It goes into the "dbToken" header of every later call: a CR or LF there would add headers.
QString tokenProblem(const QByteArray &token) {
    if (token.isEmpty())
        return QStringLiteral("the answer is empty");
    if (token.size() > kMaxTokenLength)
        return QStringLiteral("the answer has %1 bytes, more than %2").arg(token.size()).arg(kMaxTokenLength);
    for (qsizetype i = 0; i < token.size(); ++i) {
        const auto byte = static_cast<unsigned char>(token[i]);
        if (byte < 0x20 || byte >= 0x7f)
            return QStringLiteral("byte %1 of the answer is 0x%2, which no header may hold")
                .arg(i)
                .arg(int(byte), 2, 16, QLatin1Char('0'));
    }
    return {};
}

struct OpenedStore {
    std::shared_ptr<Store> store;
    std::exception_ptr failure;
};

QCoro::Task<> openStore(std::shared_ptr<OpenedStore> opened) {
    try {
        opened->store = LocalStoreService::openNewSync();
    } catch (...) {
        opened->failure = std::current_exception();
    }
    co_return;
}

// Opens the store on a worker and makes it this thread's connection. Creating or upgrading the
// schema, building the indexes a large store misses and asking the keyring for its key would
// otherwise hold the window still in the middle of the sign-in.
QCoro::Task<> openStoreInWorker() {
    const auto opened = std::make_shared<OpenedStore>();
    BackgroundWorker::Body body = [opened] { return openStore(opened); };
    co_await BackgroundWorker::runInWorker(QStringLiteral("open store"), std::move(body));
    if (opened->failure)
        std::rethrow_exception(opened->failure);
    LocalStoreService::hold(std::move(opened->store));
}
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
    // A second sign-in meanwhile would close and reopen the store under the first one's feet.
    const SignInTurn turn;
    if (!turn.held())
        co_return TS::l(QStringLiteral("A sign-in is already running."));
    co_return co_await _signIn(std::move(userName), std::move(password), reset);
}

bool SessionService::isSigningIn() {
    return signingIn;
}

QCoro::Task<QString> SessionService::signInAgain(QString password) {
    const QString userName = userId();
    if (userName.isEmpty())
        co_return TS::l(QStringLiteral("Nobody is signed in."));
    const SignInTurn turn;
    if (!turn.held())
        co_return TS::l(QStringLiteral("A sign-in is already running."));
    const auto [token, error] = co_await _loginAdmin(userName, std::move(password));
    if (token.isEmpty())
        co_return error;
    // Signed out meanwhile: the new token belongs to no session.
    if (userId() != userName)
        co_return QString();
    apiParam().dbToken = token;
    SyncService::instance().signedInAgain();
    co_return QString();
}

QCoro::Task<QString> SessionService::_signIn(QString userName, QString password, bool reset) {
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

    // What failed, as a whole sentence with the failure as %1 (looked up as each step begins).
    QString step = TS::l(QStringLiteral("Cannot get the list of user: %1"));
    QString failure;
    try {
        const QList<AdminUser> users = co_await AdminUserDAO::getList(
            apiParam(), std::nullopt, BaseDAO::filterEqual(QStringLiteral("login"), userName));
        if (users.isEmpty()) {
            apiParam().dbToken.clear();
            co_return TS::l(QStringLiteral("user '%1' not found")).arg(userName);
        }
        setCurrentUser(users.first());

        step = TS::l(QStringLiteral("Cannot open database: %1"));
        co_await openStoreInWorker();
        // Held as a share: a sign-out while the steps below wait must not free it under them.
        const std::shared_ptr<Store> store = LocalStoreService::getShared();
        apiParam().logLevel = 5;
        // The window's own calls (a new record's creation) keep to the store's limits too.
        apiParam().limits = ApiSettings::read(*store);
        LogService::logLevel = 5;
        LogService::resetFloodCount();
        AdminLogLDAO::forgetStoreState();
        // What opening the store mended (rows of one cloud record folded into one) is told once.
        for (const QString &note : store->takeNotes())
            LogService::warning(note);

        if (reset) {
            step = TS::l(QStringLiteral("Cannot clear database: %1"));
            const std::shared_ptr<RunLock> lease = RunLock::acquire(store->directory());
            if (!lease)
                throw Failure(TS::l(QStringLiteral("another program is running an import or export")));
            co_await _clearDatabase(*store);
        }
        step = TS::l(QStringLiteral("Cannot count companies in local database: %1"));
        const bool noCompany = store->collection<AdminCompany>().isEmpty();

        step = TS::l(QStringLiteral("Cannot import data: %1"));
        co_await LocalStoreImport::importAll(noCompany);
        co_return QString();
    } catch (const Failure &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The failure is the server's or the store's own text: filled in, never looked up.
    co_return step.arg(failure);
}

QCoro::Task<std::pair<QString, QString>> SessionService::_loginAdmin(QString userName, QString password) {
    HttpRequest request;
    request.method = "POST";
    request.url = BaseDAO::url(apiParam(), QStringLiteral("loginadmin"));
    request.headers = {{"Accept", "text/plain"}, {"content-type", "application/json"}};
    request.limits = apiParam().limits;
    request.body = Login{userName, password}.toJson().toJson();
    try {
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        if (answer.status == 200) {
            // The body is the token: never shown, not even when it is refused.
            const QByteArray token = answer.body.trimmed();
            const QString problem = tokenProblem(token);
            if (problem.isEmpty())
                co_return std::pair{QString::fromLatin1(token), QString()};
            qDebug().noquote() << "The sign-in answer holds no usable session token: " + problem;
            co_return std::pair{
                QString(),
                token.isEmpty()
                    ? TS::l(QStringLiteral("The server answered the sign-in without a session token."))
                    : TS::l(
                          QStringLiteral("The server answered the sign-in with an invalid session token."))};
        }
        const QString body = InternetService::decodeBody(answer.body, answer.contentType);
        qDebug().noquote() << "Error: statusCode = " + QString::number(answer.status) +
                                  QStringLiteral(" : ") + body;
        if (answer.status == 401)
            co_return std::pair{QString(), TS::l(QStringLiteral("Invalid user name or password"))};
        if (answer.status == 403 && body.contains(QLatin1String("stopped")))
            co_return std::pair{QString(), TS::l(QStringLiteral("Server not available"))};
        co_return std::pair{QString(), body};
    } catch (const SecureConnectionRefused &error) {
        co_return std::pair{QString(), error.message()};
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
