/*
 * Reads, posts and inserts the records of a cloud table over HTTP, with the record type and the
 * allowed operations set by the Traits. Reading is streamed: send() hands pieces of the body to
 * the chunker, which cuts them for the pipeline, which gives lists of records to the caller's
 * taker; getList() is such a taker and gathers them all. Each request's URL and elapsed time go
 * into the message of a failure, which InternetService rethrows.
 */
#include "AdminDAO.h"

#include "AdminDAOs.h"
#include "ChunkPipeline.h"
#include "InternetService.h"
#include "local/LogService.h"
#include "model/JsonArrayChunks.h"

#include <QElapsedTimer>
#include <exception>
#include <utility>

namespace {
// Answers are decoded and stored in chunks of about this size (about a thousand companies): the
// memory of an import stays small whatever the size of a page.
constexpr qsizetype kChunkBytes = qsizetype(1) << 20;
QString ms(qint64 milliseconds) {
    return QString::number(milliseconds);
}

QString className(const char *collection) {
    return QLatin1String(collection);
}
} // namespace

template <class Traits>
QCoro::Task<QList<typename Traits::Record>>
AdminDAO<Traits>::getList(ApiParam apiParam, std::optional<qint64> ctVersion, QString where) {
    QList<Record> records;
    co_await readList(apiParam, ctVersion, where, [&records](QList<Record> &chunk) {
        // The first chunk is moved in whole, so an answer of one chunk is not appended to an empty
        // list.
        if (records.isEmpty())
            records = std::move(chunk);
        else
            records.append(std::move(chunk));
    });
    co_return records;
}

// Returns the number of records; the records themselves reach the caller only through take, chunk
// by chunk. Chunks taken before a failure are not withdrawn here, so a taker that stores them must
// cope with a partial list.
template <class Traits>
QCoro::Task<qsizetype> AdminDAO<Traits>::readList(ApiParam apiParam, std::optional<qint64> ctVersion,
                                                  QString where, ChunkTaker take) {
    QElapsedTimer timer;
    timer.start();
    HttpRequest request = BaseDAO::request(apiParam, "GET", tableName() + getQuery(ctVersion, where));
    // Noted now, because the request is moved into send() while the error message still needs its
    // URL.
    const QString urlText = QString::fromUtf8(request.url.toEncoded());
    LogService::info(urlText);
    bool statusLogged = false;
    const auto logStatus = [&](int status) {
        // Called at each chunk and again after send(), but the exchange lets only the first call
        // log. A long answer therefore shows the time to its first chunk, not to its end.
        if (!std::exchange(statusLogged, true))
            LogService::info(QStringLiteral("Status=") + QString::number(status) + QStringLiteral(" (") +
                             ms(timer.elapsed()) + QStringLiteral(" ms)"));
    };
    // The pipeline, the chunker and the lambdas refer to one another by reference and live in this
    // coroutine's frame, so they last across the wait for send().
    ChunkPipeline<Record> pipeline(std::move(take));
    const auto logReplaced = [&pipeline] {
        for (const qint64 sqlId : pipeline.replaced())
            LogService::warning(tableName() + QStringLiteral(" sqlId ") + QString::number(sqlId) +
                                QStringLiteral(": a text that is not valid Unicode was read with U+FFFD"));
    };
    JsonArrayChunks chunks(kChunkBytes, [&](QByteArray chunk, qint64 offset) {
        logStatus(200); // only the body of a 200 answer comes here
        pipeline.push(std::move(chunk), offset);
    });
    request.bodySink = [&chunks](QByteArrayView piece) { chunks.append(piece); };
    // The chunks on their way are taken before send() logs anything into this thread's store.
    request.bodyEnd = [&pipeline] { pipeline.finish(); };
    try {
        HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        logStatus(answer.status);
        if (answer.status != 200)
            InternetService::throwStatus(answer, apiParam.dbToken);
        // The chunker is closed before the pipeline it feeds. A failure kept by the pipeline is
        // thrown before the count is read, so a failed reading never returns a number.
        chunks.finish();
        pipeline.finish();
        logReplaced();
        pipeline.throwFailure();
        LogService::info(className(Record::collection) + QStringLiteral("DAO.getList() -> ") +
                         QString::number(pipeline.count()) + QLatin1Char(' ') + plural());
        co_return pipeline.count();
    } catch (const std::exception &error) {
        // Needed here too, as send() may have thrown with chunks still under way; only then is the
        // taker asked about.
        pipeline.finish();
        if (pipeline.takerFailed())
            pipeline.throwFailure(); // the taker's own failure, as it is
        logReplaced();
        // Its kind goes on with the text: a reading that found no cloud is tried again later.
        InternetService::rethrowAs(error,
                                   InternetService::exceptionErrorMessage(error, urlText, timer.elapsed()));
    }
}

template <class Traits>
QCoro::Task<QList<typename Traits::Record>>
AdminDAO<Traits>::postList(ApiParam apiParam, bool isTransaction,
                           QList<Record> records) requires Traits::hasPostList {
    LogService::info(QStringLiteral("postList ") + QString::number(records.size()) + QLatin1Char(' ') +
                     className(Record::collection) + QStringLiteral(" to ") + apiParam.baseUrl);
    QElapsedTimer timer;
    timer.start();
    HttpRequest request =
        BaseDAO::request(apiParam, "POST",
                         tableName() + QStringLiteral("/list?transaction=") +
                             (isTransaction ? QStringLiteral("true") : QStringLiteral("false")));
    const QString urlText = QString::fromUtf8(request.url.toEncoded());
    try {
        // Joined by hand as "[ a, b]" from the text of each record; an empty list is still posted,
        // as "[]".
        request.body = "[";
        for (qsizetype i = 0; i < records.size(); ++i)
            request.body += QByteArray(i == 0 ? " " : ", ") + records[i].toJson().toJson();
        request.body += ']';
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        LogService::verbose(QStringLiteral("Status=") + QString::number(answer.status) +
                            QStringLiteral(" in ") + ms(timer.elapsed()) + QStringLiteral(" ms"));
        if (answer.status != 200)
            InternetService::throwStatus(answer, apiParam.dbToken);
        QString error;
        std::optional<QList<Record>> returned = Record::listFromJson(answer.body, &error);
        // Thrown inside the try, so an answer that cannot be read gets the URL and elapsed time in
        // its message, like a failed request.
        if (!returned)
            throw Failure(error);
        co_return std::move(*returned);
    } catch (const std::exception &error) {
        InternetService::rethrowAs(error,
                                   InternetService::exceptionErrorMessage(error, urlText, timer.elapsed()));
    }
}

template <class Traits>
QCoro::Task<qint64> AdminDAO<Traits>::insertOne(Record record) requires Traits::hasInsertOne {
    const ApiParam apiParam = ApiParam::current();
    // The record was passed by value, so the caller's own keeps its id; the reset must come before
    // the body is made from it.
    record.externalIntId = 0;
    QElapsedTimer timer;
    timer.start();
    HttpRequest request = BaseDAO::request(apiParam, "POST", tableName());
    request.body = record.toJson().toJson();
    const QString urlText = QString::fromUtf8(request.url.toEncoded());
    LogService::info(QStringLiteral("insertOne ") + tableName() + QLatin1Char(' ') + record.toString() +
                     QStringLiteral(" to ") + apiParam.baseUrl);
    try {
        const HttpAnswer answer = co_await NetworkAccess::send(std::move(request));
        const QString body = InternetService::decodeBody(answer.body, answer.contentType);
        LogService::info(QStringLiteral("Status=") + QString::number(answer.status) +
                         QStringLiteral(", Body='") + body + QStringLiteral("' in (") + ms(timer.elapsed()) +
                         QStringLiteral(" ms)"));
        // The status is not tested in this method: integerAnswer() gets the whole answer, along
        // with the decoded body and the token.
        co_return integerAnswer(answer, body, QStringLiteral("SQL id in the answer"), apiParam.dbToken);
    } catch (const std::exception &error) {
        InternetService::rethrowAs(error,
                                   InternetService::exceptionErrorMessage(error, urlText, timer.elapsed()));
    }
}

// The template bodies are in this source file, so a Traits type used elsewhere must be listed here
// or its methods will not link. postList() and insertOne() are made only for the Traits that meet
// their requires clause.
template class AdminDAO<AdminCompanyTraits>;
template class AdminDAO<AdminResellerTraits>;
template class AdminDAO<AdminUserTraits>;
template class AdminDAO<AdminUserDatabaseTraits>;
template class AdminDAO<AdminServerTraits>;
template class AdminDAO<AdminDatabaseTraits>;
template class AdminDAO<AdminDeviceTraits>;
template class AdminDAO<AdminDatabaseTokenTraits>;
template class AdminDAO<AdminStatisticsTraits>;
