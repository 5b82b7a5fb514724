#pragma once

#include <QString>

// What bounds every call to the cloud, handed to the HTTP layer as values (their settings are
// read by whoever starts the calls: local/ApiSettings).
struct ApiLimits {
    int transferTimeoutMs = 300000;            // no byte moved for this long ends the exchange
    int deadlineMs = 600000;                   // the whole exchange, however its bytes move
    qint64 maxAnswerBytes = qint64(256) << 20; // an answer body past this is stopped
    int connectTimeoutMs = 20000;              // getting connected, through TLS included
    bool allowInsecureHttp = false;            // http:// to another computer than this one
    QString caFile;                            // a PEM file of authorities trusted besides the system's
};

// The connection parameters of the cloud API. Each thread has its own: the user-interface
// thread's is the session's, a background worker starts from a copy, so a change made in one
// thread (the log asking the cloud to log less) never races another.
struct ApiParam {
    static constexpr const char *kDefaultBaseUrl = "http://127.0.0.1:8080/";

    QString baseUrl = QLatin1String(kDefaultBaseUrl); // ends with "/"; endpoint paths are appended
    QString dbName = QStringLiteral("DbAccess");
    QString dbToken;     // "" when logged out; never logged
    qint64 logLevel = 4; // the "logLevel" header
    ApiLimits limits;

    // This thread's parameters.
    static ApiParam &current();

    // The cloud address a program starts with: `fromCommandLine`, else $ORVANE_API_URL, else the
    // default; made to end with "/". An address that is not http(s) with a host gives "".
    static QString resolveBaseUrl(const QString &fromCommandLine);
};
