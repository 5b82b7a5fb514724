#include "BaseDAO.h"

#include "InternetService.h"

HttpHeaders BaseDAO::headers(const ApiParam &apiParam) {
    return {
        {"Accept", "application/json"},
        {"content-type", "application/json"},
        {"dbToken", apiParam.dbToken.toUtf8()},
        {"dbName", apiParam.dbName.toUtf8()},
        {"logLevel", QByteArray::number(apiParam.logLevel)},
    };
}

QString BaseDAO::getQuery(std::optional<qint64> ctVersion, const QString &where) {
    if (ctVersion)
        return QStringLiteral("?ctversion=") + QString::number(*ctVersion);
    if (!where.isEmpty())
        return QStringLiteral("?where=") + encodeQueryValue(where);
    return {};
}

QString BaseDAO::encodeQueryValue(const QString &value) {
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

QString BaseDAO::filterAnd(const QString &a, const QString &b) {
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" AND ") + b;
}

QString BaseDAO::filterParenthesis(const QString &a) {
    return a.isEmpty() ? QString() : QLatin1Char('(') + a + QLatin1Char(')');
}

QString BaseDAO::filterModDateGT(const DateTime &date) {
    if (!date.isValid())
        return QStringLiteral(" [Modified] IS NOT NULL ");
    return QStringLiteral(" [Modified] > ") + filterQuoted(date.toIsoString()) + QLatin1Char(' ');
}

QString BaseDAO::filterQuoted(const QString &value) {
    QString text = value;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString BaseDAO::filterEqual(const QString &column, const QString &value) {
    return QLatin1Char('[') + column + QStringLiteral("] = ") + filterQuoted(value);
}

QString BaseDAO::keyLastChangeTrackingVersion(const QString &table) {
    return QStringLiteral("last_ct_version_") + table;
}

QString BaseDAO::keyLastModDate(const QString &table) {
    return QStringLiteral("last_mod_date_") + table;
}

QString BaseDAO::keyIsInitialImport(const QString &table) {
    return QStringLiteral("is_initial_import_") + table;
}

QUrl BaseDAO::url(const ApiParam &apiParam, const QString &pathAndQuery) {
    // Strict parsing keeps the escapes of the query as they are.
    return QUrl::fromEncoded((apiParam.baseUrl + pathAndQuery).toUtf8(), QUrl::StrictMode);
}

QString BaseDAO::logDate(const DateTime &date) {
    if (!date.isValid())
        return QStringLiteral("null");
    QString text = date.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (date.isUtc())
        text += QLatin1Char('Z');
    return text;
}

HttpRequest BaseDAO::request(const ApiParam &apiParam, const QByteArray &method,
                             const QString &pathAndQuery) {
    HttpRequest request;
    request.method = method;
    request.url = url(apiParam, pathAndQuery);
    request.headers = headers(apiParam);
    request.limits = apiParam.limits;
    return request;
}

qint64 BaseDAO::integerAnswer(const HttpAnswer &answer, const QString &body, const QString &what,
                              const QString &token) {
    if (answer.status != 200)
        InternetService::throwStatus(answer, token);
    bool ok = false;
    const qint64 value = body.trimmed().toLongLong(&ok);
    if (!ok)
        throw Failure(QStringLiteral("Invalid ") + what + QStringLiteral(": '") + body.left(100) +
                      QLatin1Char('\''));
    return value;
}
