#pragma once

#include "NetworkAccess.h"
#include "base/ApiParam.h"

#include <QCoro/QCoroTask>
#include <exception>
#include <optional>

// Turns cloud failures into the texts the journal and the screens show, and probes the API.
class InternetService {
public:
    static constexpr int kProbeTimeoutMs = 4000;

    // For an answer whose status is not 200.
    static QString responseErrorMessage(const HttpAnswer &answer);

    // For a failure raised while calling. An empty text gives "" and logs nothing (the failure
    // was logged where it arose); otherwise one exception line is logged. A NetworkFailure gives
    // the connection message; any other failure its cleaned text.
    static QString exceptionErrorMessage(const std::exception &error, const QString &url = {},
                                         std::optional<qint64> elapsedMs = {});
    static QString exceptionErrorMessage(const QString &error, const QString &url = {},
                                         std::optional<qint64> elapsedMs = {});

    static QString _cleanExceptionMessage(const QString &text);

    // Fails a data call whose answer is not 200 with the answer's text and status; a 401 also
    // tells SessionRefusal that the cloud no longer knows the token the call was made with.
    [[noreturn]] static void throwStatus(const HttpAnswer &answer, const QString &token);

    // Throws a failure of a cloud call again with another text (the one to show, or "" once the
    // failure is logged), keeping its kind: no answer (NetworkFailure) or the cloud's status
    // (HttpStatusFailure), so that whoever decides to try again still can.
    [[noreturn]] static void rethrowAs(const std::exception &error, const QString &text);
    [[noreturn]] static void rethrowAs(std::exception_ptr error, const QString &text);
    // Whether the same call may succeed later: no answer at all, or an answer of 5xx, 408 or 429.
    static bool isTransient(const std::exception &error);

    // The body as text, in the character set its content type names.
    static QString decodeBody(const QByteArray &body, const QByteArray &contentType);

    // True when "version" answers 200 within kProbeTimeoutMs; uses the shared ApiParam unless
    // given one.
    static QCoro::Task<bool> isApiAvailable();
    static QCoro::Task<bool> isApiAvailable(ApiParam apiParam);

private:
    static QString logAndClean(const QString &text, bool isNetworkFailure, const QString &url,
                               std::optional<qint64> elapsedMs);
};
