#pragma once

#include <QString>

// The connection parameters of the cloud API. Each thread has its own: the user-interface
// thread's is the session's, a background worker starts from a copy, so a change made in one
// thread (the log asking the cloud to log less) never races another.
struct ApiParam {
    static constexpr const char *kDefaultBaseUrl = "http://127.0.0.1:8080/";

    QString baseUrl = QLatin1String(kDefaultBaseUrl); // ends with "/"; endpoint paths are appended
    QString dbName = QStringLiteral("DbAccess");
    QString dbToken;     // "" when logged out; never logged
    qint64 logLevel = 4; // the "logLevel" header

    // This thread's parameters.
    static ApiParam &current();

    // The cloud address a program starts with: `fromCommandLine`, else $ORVANE_API_URL, else the
    // default; made to end with "/". An address that is not http(s) with a host gives "".
    static QString resolveBaseUrl(const QString &fromCommandLine);
};
