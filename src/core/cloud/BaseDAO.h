#pragma once

#include "NetworkAccess.h"
#include "base/ApiParam.h"
#include "base/DateTime.h"

#include <QString>
#include <optional>

// The stateless base of the cloud access objects: headers, query string, the filter language
// and the names of the per-table import settings.
class BaseDAO {
public:
    // The headers of every data call. They carry the token: never log them.
    static HttpHeaders headers(const ApiParam &apiParam);

    // "?ctversion=N" when a version is given (even 0), else "?where=" and the percent-encoded
    // filter when there is one, else "".
    static QString getQuery(std::optional<qint64> ctVersion, const QString &where = {});

    // The filter as one query-component value: every byte outside the unreserved set escaped, so
    // "&", "+", "#", "=" and blanks reach the server inside the filter.
    static QString encodeQueryValue(const QString &value);

    static QString filterAnd(const QString &a, const QString &b);
    static QString filterParenthesis(const QString &a);
    static QString filterModDateGT(const DateTime &date);
    // A constant of the filter language: the text between single quotes, its own quotes doubled
    // so that no value can end the constant early.
    static QString filterQuoted(const QString &value);
    // "[column] = 'value'"
    static QString filterEqual(const QString &column, const QString &value);

    static QString keyLastChangeTrackingVersion(const QString &table);
    static QString keyLastModDate(const QString &table);
    static QString keyIsInitialImport(const QString &table);

    // The URL of an endpoint below the base URL, with an already encoded query.
    static QUrl url(const ApiParam &apiParam, const QString &pathAndQuery);
    // A data call to that endpoint: its URL, the data headers and the limits of `apiParam`.
    static HttpRequest request(const ApiParam &apiParam, const QByteArray &method,
                               const QString &pathAndQuery);

    // The whole number a call answers with (a new SQL id, a version): the answer's status checked,
    // then its body read; `what` names it in the failure ("SQL id in the answer"). `token` is
    // the one the call was made with.
    static qint64 integerAnswer(const HttpAnswer &answer, const QString &body, const QString &what,
                                const QString &token);

    // Dates in log lines: "2024-05-01 10:00:00.000", "…Z" in UTC, "null" when absent.
    static QString logDate(const DateTime &date);
};
