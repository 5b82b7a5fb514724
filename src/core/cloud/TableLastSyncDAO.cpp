/*
 * Asks the cloud two questions, one by POST with a JSON list and one by GET for a single number,
 * and logs the timing of each. Both follow one path: build the request through BaseDAO, await
 * NetworkAccess::send(), check and read the answer. Whatever throws on that path lands in the
 * catch block, which logs it and throws it again with an empty text.
 */
#include "TableLastSyncDAO.h"

#include "BaseDAO.h"
#include "InternetService.h"
#include "local/LogService.h"

#include <QElapsedTimer>

QCoro::Task<QList<TableLastSync>> TableLastSyncDAO::getList(QList<TableLastSync> tables, ApiParam apiParam) {
    // An empty list is answered with an empty list, without a call to the cloud.
    if (tables.isEmpty()) {
        LogService::error(QStringLiteral("TableLastSyncDAO.getList called with an empty list"));
        co_return {};
    }
    LogService::verbose(QStringLiteral("TableLastSyncDAO.getList(listTable[") +
                        QString::number(tables.size()) + QStringLiteral("])"));
    QElapsedTimer timer;
    timer.start();
    HttpRequest request = BaseDAO::request(apiParam, "POST", QStringLiteral("tablelastsync"));
    request.body = "[";
    // The array is joined by hand: two tables A and B give "[ A, B]".
    for (qsizetype i = 0; i < tables.size(); ++i)
        request.body += QByteArray(i == 0 ? " " : ", ") + tables[i].toJson().toJson();
    request.body += ']';
    // Taken now because the request is moved into send(), and the catch block still needs the
    // address.
    const QString url = QString::fromUtf8(request.url.toEncoded());
    try {
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        LogService::verbose(QStringLiteral("Status=") + QString::number(answer.status) +
                            QStringLiteral(" (") + QString::number(timer.elapsed()) + QStringLiteral(" ms)"));
        if (answer.status != 200)
            InternetService::throwStatus(answer, apiParam.dbToken);
        QString error;
        std::optional<QList<TableLastSync>> result = TableLastSync::listFromJson(answer.body, &error);
        // Thrown inside the try, so an unreadable answer is logged like a failed call.
        if (!result)
            throw Failure(error);
        LogService::verbose(QStringLiteral("  -> ") + QString::number(timer.elapsed()) +
                            QStringLiteral(" ms"));
        co_return std::move(*result);
    } catch (const std::exception &failure) {
        // Called for its log line; the text it returns is not needed, since the next call throws
        // with an empty one.
        InternetService::exceptionErrorMessage(failure, url, timer.elapsed());
        InternetService::rethrowAs(failure, QString());
    }
}

QCoro::Task<qint64> TableLastSyncDAO::getChangeTrackingCurrentVersion(ApiParam apiParam) {
    QElapsedTimer timer;
    timer.start();
    HttpRequest request = BaseDAO::request(apiParam, "GET", QStringLiteral("changetracking?type=Admin"));
    const QString url = QString::fromUtf8(request.url.toEncoded());
    LogService::verbose(url);
    try {
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        // Decoded before the status is looked at, so the log shows the body of an error answer
        // too.
        const QString body = InternetService::decodeBody(answer.body, answer.contentType);
        LogService::verbose(QStringLiteral("Status=") + QString::number(answer.status) +
                            QStringLiteral(" - body='") + body + QStringLiteral("' (") +
                            QString::number(timer.elapsed()) + QStringLiteral(" ms)"));
        co_return BaseDAO::integerAnswer(answer, body, QStringLiteral("change-tracking version"),
                                         apiParam.dbToken);
    } catch (const std::exception &failure) {
        InternetService::exceptionErrorMessage(failure, url, timer.elapsed());
        InternetService::rethrowAs(failure, QString());
    }
}
