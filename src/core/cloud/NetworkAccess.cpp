/*
 * Carries one HTTP request to either an HttpAnswer or a typed failure. send() has checkRequest()
 * vet the request before anything else, copies the limits into an HttpExchange, gives it the proxy
 * and the extra authorities, starts it and waits for its end. It then maps the outcome: a complete
 * exchange becomes the answer, every other outcome an exception whose type tells the caller what
 * went wrong. Calls share the connection pool, what CloudProxy remembers and the default TLS
 * configuration, which trustAuthoritiesFrom() replaces for the whole process.
 */
#include "NetworkAccess.h"

#include "CloudProxy.h"
#include "HttpConnectionPool.h"
#include "HttpExchange.h"

#include "local/LogService.h"

#include <QCoro/QCoroSignal>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <algorithm>
#include <limits>
#include <memory>

namespace {
// The coroutine can resume from inside the exchange's own ended signal. Deleting the object there
// would destroy it while it is still emitting, so the deletion is left to the event loop.
struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};
using ExchangePtr = std::unique_ptr<HttpExchange, LaterDeleter>;

// Request lines are text: a control character in a method, a header name or value could end a
// line early and add one of its own.
bool isCleanText(const QByteArray &text, bool isValue) {
    // The cast matters where char is signed: byte 0xE9 would read as -23, pass for a value below
    // 0x20 and make an accented header value fail.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // CR (0x0d) and LF (0x0a) fail in both kinds of text; a tab passes in a value only.
        if ((byte < 0x20 && !(isValue && byte == '\t')) || byte == 0x7f)
            return false;
        // A name or method is held to more: a colon would end a header name early, and a space
        // would split the request line. "X-A" passes, "X-A:" and "X A" do not; a value may hold
        // all three of these kinds of byte.
        if (!isValue && (byte == ':' || byte == ' ' || byte >= 0x80))
            return false;
    }
    // An empty text gets here as well, so checkRequest() tests for an empty method or name itself;
    // an empty value is allowed.
    return true;
}

// The refusal is noted before the throw, so CloudProxy already knows of it when the caller catches
// the exception.
[[noreturn]] void throwProxyRefused() {
    CloudProxy::noteRefused();
    LogService::warning(QStringLiteral("proxy: it asks for a user name and password"));
    throw ProxyAuthenticationNeeded();
}

// What was wrong with the server's certificate, as the person who can act on it reads it.
QString secureConnectionText(const QList<QSslError> &errors, const QString &host) {
    // True when at least one reported error is of one of the given kinds, wherever it stands in
    // the list.
    const auto any = [&errors](std::initializer_list<QSslError::SslError> kinds) {
        return std::any_of(errors.cbegin(), errors.cend(), [kinds](const QSslError &error) {
            return std::find(kinds.begin(), kinds.end(), error.error()) != kinds.end();
        });
    };
    // The order of these tests decides the text when several errors come together: a certificate
    // that is both self-signed and expired gets the advice about the authority, not the one about
    // the date.
    if (any({QSslError::UnableToGetIssuerCertificate, QSslError::UnableToGetLocalIssuerCertificate,
             QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
             QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted,
             QSslError::CertificateRejected, QSslError::InvalidCaCertificate}))
        return TS::l(QStringLiteral("The server's certificate is not signed by an authority this computer "
                                    "trusts. If your company uses its own authority, give its certificate "
                                    "with --ca-file or the setting api_ca_file."));
    if (any({QSslError::CertificateExpired, QSslError::CertificateNotYetValid}))
        return TS::l(
            QStringLiteral("The server's certificate has expired or is not valid yet. Check the date "
                           "of this computer, or ask the server's administrator for a new one."));
    if (any({QSslError::HostNameMismatch}))
        return TS::l(QStringLiteral("The server's certificate is made out for another name than %1."))
            .arg(host);
    // For the remaining kinds only the first error is quoted, in Qt's own words.
    return TS::l(QStringLiteral("The secure connection to the server failed: %1"))
        .arg(errors.isEmpty() ? QString() : errors.first().errorString());
}

// The authorities of the file the limits name; a file that holds none makes every TLS call fail
// rather than quietly trusting less or more than was asked.
QList<QSslCertificate> extraAuthorities(const QString &path) {
    // No path means no extra authority, which is not a failure; only a path that yields nothing
    // is.
    if (path.isEmpty())
        return {};
    // A missing file and a file without a PEM certificate both give an empty list, and so the same
    // failure.
    QList<QSslCertificate> authorities = QSslCertificate::fromPath(path, QSsl::Pem);
    if (authorities.isEmpty())
        throw Failure(TS::l(QStringLiteral("No certificate authority could be read from the file")) +
                      QStringLiteral(": ") + path);
    return authorities;
}
} // namespace

bool NetworkAccess::trustAuthoritiesFrom(const QString &path) {
    // Every connection, in whatever thread, starts from the default configuration.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // This changes a local copy, so a file that yields no certificate leaves the default
    // configuration as it was.
    if (!tls.addCaCertificates(path))
        return false;
    QSslConfiguration::setDefaultConfiguration(tls);
    return true;
}

void NetworkAccess::checkRequest(const HttpRequest &request) {
    const QString scheme = request.url.scheme();
    // The address ends up in messages that are shown, so a user name and password written in it
    // are taken out first.
    const QString address = QStringLiteral(": ") + request.url.toDisplayString(QUrl::RemoveUserInfo);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw Failure(TS::l(QStringLiteral("The address of the cloud must begin with https://")) + address);
    // A password and a session token never cross a network in clear text.
    if (scheme == QLatin1String("http") && !CloudProxy::isThisComputer(request.url.host()) &&
        !request.limits.allowInsecureHttp)
        throw Failure(TS::l(QStringLiteral("The address of the cloud must begin with https:// (http:// is "
                                           "only for this computer, or with the setting "
                                           "api_allow_insecure_http)")) +
                      address);
    // One bad name or value turns this false for good; later headers cannot turn it back.
    bool clean = !request.method.isEmpty() && isCleanText(request.method, false);
    for (const auto &[name, value] : request.headers)
        clean = clean && !name.isEmpty() && isCleanText(name, false) && isCleanText(value, true);
    if (!clean)
        throw Failure(TS::l(
            QStringLiteral("A request holds a control character in its method or a header: not sent.")));
}

QCoro::Task<HttpAnswer> NetworkAccess::send(HttpRequest request) {
    // The request is held by value in the coroutine, so its body and callbacks outlive every
    // suspension below.
    checkRequest(request);
    HttpExchange::Limits limits;
    limits.transferTimeoutMs = request.limits.transferTimeoutMs;
    // The request's own deadline wins when it is positive: 5000 against a general 60000 gives
    // 5000, while 0 gives 60000.
    limits.deadlineMs = request.deadlineMs > 0 ? request.deadlineMs : request.limits.deadlineMs;
    limits.connectTimeoutMs = request.limits.connectTimeoutMs;
    limits.maxBodyBytes = request.limits.maxAnswerBytes;
    // Chosen once, before the loop, so that a second attempt takes the same way as the first.
    const CloudProxy::Proxy proxy = CloudProxy::forUrl(request.url);
    // The file is read for https only: an unreadable one does not stop a plain http call to this
    // computer.
    const QList<QSslCertificate> authorities = request.url.scheme() == QLatin1String("https")
                                                   ? extraAuthorities(request.limits.caFile)
                                                   : QList<QSslCertificate>();
    ExchangePtr exchange;
    for (int attempt = 0;; ++attempt) {
        // Each attempt gets a fresh exchange, so nothing of the broken one reaches the answer.
        exchange.reset(new HttpExchange(request.method, request.url, request.headers, request.body, limits));
        if (request.bodySink)
            exchange->setBodySink(request.bodySink);
        exchange->setProxy(proxy);
        exchange->setExtraAuthorities(authorities);
        exchange->start();
        co_await qCoro(exchange.get(), &HttpExchange::ended);
        // A kept connection the server had just closed: a request that changes nothing is sent
        // again on a new one (anything else might have been carried out already).
        const bool readOnly = request.method == "GET" || request.method == "HEAD";
        // There are two attempts at most. A GET on a reused connection that broke before the
        // answer goes round once more; a POST in the same case leaves here at attempt 0 and is
        // reported as broken.
        if (attempt > 0 || !readOnly || !exchange->reusedConnection() || !exchange->brokeBeforeAnswer())
            break;
        // Other kept connections may be just as stale, so the pool is emptied before the second
        // attempt.
        HttpConnectionPool::closeAll();
    }
    // Placed after the loop and before the switch: it runs once however many attempts were made,
    // and also when the outcome is about to throw.
    if (request.bodyEnd)
        request.bodyEnd();

    switch (exchange->outcome()) {
    case HttpExchange::Outcome::tooLarge:
        LogService::warning(QStringLiteral("answer stopped: ") + exchange->failure());
        throw AnswerTooLarge(limits.maxBodyBytes);
    // Rethrown untouched, so the caller gets back the very exception its sink threw.
    case HttpExchange::Outcome::sinkFailed:
        std::rethrow_exception(exchange->sinkError());
    case HttpExchange::Outcome::deadlinePassed:
    case HttpExchange::Outcome::silent:
        throw NetworkFailure(exchange->failure(), true);
    case HttpExchange::Outcome::broken:
        // The proxy is looked at before the certificate errors, because its refusal has a remedy
        // of its own: giving credentials and calling again.
        if (exchange->proxyRefused())
            throwProxyRefused();
        // The technical reason goes to the log, the advice to the exception. As a kind of
        // NetworkFailure, it is also caught by callers that handle only that type.
        if (!exchange->tlsErrors().isEmpty()) {
            LogService::exception(QStringLiteral("secure connection to ") + request.url.host() +
                                  QStringLiteral(" refused: ") + exchange->failure());
            throw SecureConnectionRefused(secureConnectionText(exchange->tlsErrors(), request.url.host()));
        }
        throw NetworkFailure(exchange->failure(), false);
    // An exchange that ended without a result counts as a failure, never as an empty answer.
    case HttpExchange::Outcome::pending:
        throw NetworkFailure(exchange->failure(), false);
    case HttpExchange::Outcome::complete:
        break;
    }
    // A plain request through a proxy meets its 407 as the answer.
    if (exchange->status() == 407 && !proxy.isDirect())
        throwProxyRefused();
    HttpAnswer answer;
    answer.status = exchange->status();
    answer.body = exchange->takeBody();
    answer.contentType = exchange->header("content-type");
    // The redirect is only logged; the caller still receives the 3xx status and must treat it as
    // an answer other than 200.
    if (answer.status >= 300 && answer.status < 400)
        LogService::warning(QStringLiteral("redirect ") + QString::number(answer.status) +
                            QStringLiteral(" to '") + QString::fromLatin1(exchange->header("location")) +
                            QStringLiteral("' not followed"));
    co_return answer;
}
