#include "NetworkAccess.h"

#include "HttpExchange.h"

#include "local/LogService.h"
#include "local/SettingsService.h"
#include "store/LocalStoreService.h"

#include <QCoro/QCoroSignal>
#include <limits>
#include <memory>

namespace {
struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};
using ExchangePtr = std::unique_ptr<HttpExchange, LaterDeleter>;

// A positive setting of this thread's store, or the default.
qint64 positiveSetting(const char *key, qint64 defaultValue, qint64 maximum) {
    if (!LocalStoreService::isOpen())
        return defaultValue;
    try {
        const qint64 value = SettingsService::getSettingSync(QLatin1String(key), defaultValue).toLongLong();
        return value > 0 && value <= maximum ? value : defaultValue;
    } catch (const std::exception &) {
        return defaultValue;
    }
}
} // namespace

int NetworkAccess::transferTimeoutMs() {
    return int(
        positiveSetting(kTransferTimeoutKey, kDefaultTransferTimeoutMs, std::numeric_limits<int>::max()));
}

int NetworkAccess::deadlineMs() {
    return int(positiveSetting(kDeadlineKey, kDefaultDeadlineMs, std::numeric_limits<int>::max()));
}

qint64 NetworkAccess::maxAnswerBytes() {
    // QByteArray cannot hold more than this anyway.
    return positiveSetting(kMaxAnswerBytesKey, kDefaultMaxAnswerBytes, qint64(1) << 40);
}

QCoro::Task<HttpAnswer> NetworkAccess::send(HttpRequest request) {
    HttpExchange::Limits limits;
    limits.transferTimeoutMs = transferTimeoutMs();
    limits.deadlineMs = request.deadlineMs > 0 ? request.deadlineMs : deadlineMs();
    limits.maxBodyBytes = maxAnswerBytes();
    if (request.url.scheme() != QLatin1String("http") && request.url.scheme() != QLatin1String("https"))
        throw NetworkFailure(QStringLiteral("not an http(s) address: ") + request.url.toString(), false);
    ExchangePtr exchange(new HttpExchange(request.method, request.url, std::move(request.headers),
                                          std::move(request.body), limits));
    if (request.bodySink)
        exchange->setBodySink(std::move(request.bodySink));
    exchange->start();
    co_await qCoro(exchange.get(), &HttpExchange::ended);

    switch (exchange->outcome()) {
    case HttpExchange::Outcome::tooLarge:
        LogService::warning(QStringLiteral("answer stopped: ") + exchange->failure());
        throw AnswerTooLarge(limits.maxBodyBytes);
    case HttpExchange::Outcome::sinkFailed:
        std::rethrow_exception(exchange->sinkError());
    case HttpExchange::Outcome::deadlinePassed:
    case HttpExchange::Outcome::silent:
        throw NetworkFailure(exchange->failure(), true);
    case HttpExchange::Outcome::broken:
    case HttpExchange::Outcome::pending:
        throw NetworkFailure(exchange->failure(), false);
    case HttpExchange::Outcome::complete:
        break;
    }
    HttpAnswer answer;
    answer.status = exchange->status();
    answer.body = exchange->takeBody();
    answer.contentType = exchange->header("content-type");
    if (answer.status >= 300 && answer.status < 400)
        LogService::warning(QStringLiteral("redirect ") + QString::number(answer.status) +
                            QStringLiteral(" to '") + QString::fromLatin1(exchange->header("location")) +
                            QStringLiteral("' not followed"));
    co_return answer;
}
