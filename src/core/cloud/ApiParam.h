#pragma once

#include <QString>

// The connection parameters of the cloud API. The session holds the shared one; a background
// worker gets a copy when it starts and uses it for all its calls.
struct ApiParam {
    static constexpr const char *kDefaultBaseUrl = "http://127.0.0.1:8080/";

    QString baseUrl = QLatin1String(kDefaultBaseUrl); // ends with "/"; endpoint paths are appended
    QString dbName = QStringLiteral("DbAccess");
    QString dbToken;                                  // "" when logged out; never logged
    qint64 logLevel = 4;                              // the "logLevel" header

    // The cloud address a program starts with: `fromCommandLine`, else $ORVANE_API_URL, else the
    // default; made to end with "/". An address that is not http(s) with a host gives "".
    static QString resolveBaseUrl(const QString &fromCommandLine);
};
