/*
 * Turns HTTP answers and exceptions into texts for the user and into typed failures, and probes
 * whether the API answers. An error answer goes through throwStatus, which decodes and cleans its
 * body and throws it with its status. A caught exception goes through exceptionErrorMessage, which
 * logs the full text and returns a cleaned or general one. rethrowAs changes the text but keeps
 * the type, on which isTransient relies.
 */
#include "InternetService.h"

#include "BaseDAO.h"
#include "SessionRefusal.h"
#include "base/TS.h"
#include "local/LogService.h"

#include <QElapsedTimer>

// The charset comes from the content type, the last one named winning: `text/plain;
// charset="UTF-8"` is trimmed, lowered and stripped of quotes to utf-8. With none named, the body
// is read as Latin-1, one character per byte, which cannot fail.
QString InternetService::decodeBody(const QByteArray &body, const QByteArray &contentType) {
    QByteArray charset;
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.toLower().startsWith("charset="))
            charset = item.mid(8).trimmed().toLower().replace('"', "");
    }
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(body);
    if (charset.isEmpty() || charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1")
        return QString::fromLatin1(body);
    // Any other named set is read as ASCII: what is not ASCII cannot be trusted to mean anything.
    QString text = QString::fromLatin1(body);
    // Works on single bytes, so a character sent as two bytes above 0x7f becomes two replacement
    // characters.
    for (QChar &c : text)
        if (c.unicode() > 0x7f)
            c = QChar::ReplacementCharacter;
    return text;
}

// The status decides how much of the body is shown: a 404 with the body "Not found" gives "Not
// found (404)", a 401 gives the body alone, and a 403 gives a fixed text without it.
QString InternetService::responseErrorMessage(const HttpAnswer &answer) {
    QString body = _cleanExceptionMessage(decodeBody(answer.body, answer.contentType));
    switch (answer.status) {
    case 400:
        return TS::l(QStringLiteral("Bad request: ")) + body;
    case 401:
        return body;
    case 403:
        return TS::l(QStringLiteral("Server is not responding. Try again later."));
    default:
        return body + QStringLiteral(" (") + QString::number(answer.status) + QLatin1Char(')');
    }
}

QString InternetService::exceptionErrorMessage(const std::exception &error, const QString &url,
                                               std::optional<qint64> elapsedMs) {
    // A refused certificate says what was wrong with it, not "check your connection".
    if (const auto *refused = dynamic_cast<const SecureConnectionRefused *>(&error))
        return logAndClean(refused->message(), false, url, elapsedMs);
    // For a NetworkFailure the message reaches the log but not the user, who gets the general
    // connection text.
    if (const auto *failure = dynamic_cast<const Failure *>(&error))
        return logAndClean(failure->message(), dynamic_cast<const NetworkFailure *>(&error) != nullptr, url,
                           elapsedMs);
    return logAndClean(QString::fromUtf8(error.what()), false, url, elapsedMs);
}

QString InternetService::exceptionErrorMessage(const QString &error, const QString &url,
                                               std::optional<qint64> elapsedMs) {
    return logAndClean(error, false, url, elapsedMs);
}

// The log line is built from the uncleaned text, so details cut for the user stay there: text
// "refused", url "U" and 1200 elapsed give "U => refused in 1200 ms". An empty text is neither
// logged nor replaced by a general one.
QString InternetService::logAndClean(const QString &text, bool isNetworkFailure, const QString &url,
                                     std::optional<qint64> elapsedMs) {
    if (text.isEmpty())
        return {};
    QString line = url.isEmpty() ? text : url + QStringLiteral(" => ") + text;
    if (elapsedMs)
        line += QStringLiteral(" in ") + QString::number(*elapsedMs) + QStringLiteral(" ms");
    LogService::exception(line);
    if (isNetworkFailure)
        return TS::l(QStringLiteral("Cannot connect to server.\nCheck your internet connection."));
    return _cleanExceptionMessage(text);
}

// Always leaves by throwing, so a 401 has to be reported before that.
void InternetService::throwStatus(const HttpAnswer &answer, const QString &token) {
    if (answer.status == 401)
        SessionRefusal::report(token);
    throw HttpStatusFailure(responseErrorMessage(answer), answer.status);
}

// Carries timedOut and the status over, so isTransient judges the new exception like the old one.
// What matches none of the three types becomes a plain Failure.
void InternetService::rethrowAs(const std::exception &error, const QString &text) {
    if (dynamic_cast<const SecureConnectionRefused *>(&error))
        throw SecureConnectionRefused(text);
    if (const auto *network = dynamic_cast<const NetworkFailure *>(&error))
        throw NetworkFailure(text, network->timedOut());
    if (const auto *status = dynamic_cast<const HttpStatusFailure *>(&error))
        throw HttpStatusFailure(text, status->status());
    throw Failure(text);
}

// An exception_ptr can be examined only by throwing it again, so it must not be null. What does
// not derive from std::exception passes through with its text unchanged.
void InternetService::rethrowAs(std::exception_ptr error, const QString &text) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception &caught) {
        rethrowAs(caught, text);
    }
}

// Tells whether the same request may succeed later: a NetworkFailure, 408, 429 and 500 upwards
// count, while a 404 or an exception of another type does not.
bool InternetService::isTransient(const std::exception &error) {
    if (dynamic_cast<const NetworkFailure *>(&error))
        return true;
    const auto *answered = dynamic_cast<const HttpStatusFailure *>(&error);
    return answered && (answered->status() >= 500 || answered->status() == 408 || answered->status() == 429);
}

QString InternetService::_cleanExceptionMessage(const QString &text) {
    static const QString prefix = QStringLiteral("Exception:");
    QString message = text;
    // Removes the ten characters of the prefix and the space after it, as often as wrapping
    // repeated them: "Exception: Exception: no" ends as "no".
    while (message.startsWith(prefix))
        message.remove(0, prefix.size() + 1);
    const qsizetype trace = message.indexOf(QLatin1String("at orvane_api"));
    if (trace >= 0)
        message.truncate(trace);
    message.replace(QLatin1String("/n"), QLatin1String("\n"));
    // Tested after the prefix is gone, since a quote behind it would not be at the start before.
    // At most one quote goes from each end.
    if (message.startsWith(QLatin1Char('"')))
        message.remove(0, 1);
    if (message.endsWith(QLatin1Char('"')))
        message.chop(1);
    return message;
}

QCoro::Task<bool> InternetService::isApiAvailable() {
    return isApiAvailable(ApiParam::current());
}

// Status 200 gives true. Another status, or a failure derived from std::exception, gives false, so
// the caller needs no handler for those.
QCoro::Task<bool> InternetService::isApiAvailable(ApiParam apiParam) {
    HttpRequest request;
    request.url = BaseDAO::url(apiParam, QStringLiteral("version"));
    request.limits = apiParam.limits;
    // The probe sets its own deadline, the same value the timeout message below logs.
    request.deadlineMs = kProbeTimeoutMs;
    try {
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        qCInfo(lcOrvane) << "API available";
        co_return answer.status == 200;
    } catch (const NetworkFailure &failure) {
        if (failure.timedOut()) {
            qCInfo(lcOrvane).noquote()
                << QStringLiteral("API not available: timeout after %1 ms").arg(kProbeTimeoutMs);
            co_return false;
        }
        qCInfo(lcOrvane).noquote() << QStringLiteral("API not available: ") + failure.message();
        co_return false;
    } catch (const std::exception &error) {
        qCInfo(lcOrvane).noquote() << QStringLiteral("API not available: ") + QString::fromUtf8(error.what());
        co_return false;
    }
}
