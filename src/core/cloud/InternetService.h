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
