/*
 * Matches each request to a handler, then answers it at once or queues it to one of two worker
 * pools. handle settles the refusals that need no work: unknown path, injected failure, missing
 * session, throttled address. run calls the handler, applies the injected faults to its reply and
 * turns an exception into a 500. The handlers check the JSON and the parameters themselves and
 * leave the data to m_store, whose refusals they translate into HTTP statuses.
 */
#include "CloudServer.h"

#include "CloudDate.h"
#include "PasswordHasher.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <cstdio>
#include <limits>

namespace {

const char *const kJson = "application/json; charset=utf-8";
// The queue limits of the two pools; when a pool does not take a job, handle answers 503 instead
// of waiting.
constexpr size_t kQueuedSignIns = 64;
constexpr size_t kQueuedDataCalls = 4096;

HttpReply answer(int status, const QString &text) {
    HttpReply reply;
    reply.status = status;
    reply.body = text.toStdString();
    return reply;
}

HttpReply jsonAnswer(const QJsonDocument &doc) {
    HttpReply reply;
    reply.contentType = kJson;
    reply.body = doc.toJson(QJsonDocument::Compact).toStdString();
    return reply;
}

bool parseJson(const HttpRequest &req, QJsonDocument *doc) {
    QJsonParseError error;
    *doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &error);
    return error.error == QJsonParseError::NoError;
}

// The first path segment: the table of a data call, or the endpoint.
QString firstSegment(const std::string &path) {
    // The path begins with a slash, so section 0 is the empty text before it: "/adminuser/list"
    // gives "adminuser".
    return QString::fromStdString(path).section(QLatin1Char('/'), 1, 1);
}

// On null, `refusal` holds the 404 that the handler has to return. The name is cut to 64
// characters so that a long path is not echoed whole.
const TableDef *tableOf(const HttpRequest &req, HttpReply *refusal) {
    const QString name = firstSegment(req.path);
    const TableDef *table = TableSchema::find(name);
    if (!table) {
        *refusal = answer(404, QStringLiteral("Unknown table \"%1\"").arg(name.left(64)));
    }
    return table;
}

// The answer to a fault of the server: its details are not the client's business.
HttpReply internalError() {
    return answer(500, QStringLiteral("Internal server error"));
}

// A write that did not happen: what the client sent is refused with the reason; a failure of the
// store is the server's own.
HttpReply writeRefusal(WriteStatus status, const QString &error) {
    return status == WriteStatus::refused ? answer(400, error) : internalError();
}

// Checks the form of the name alone. Whether there is such a table is decided by tableOf, in the
// handler and so after the session check.
bool isTableSegment(const std::string &segment) {
    return !segment.empty() && std::all_of(segment.begin(), segment.end(),
                                           [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

// Reads an integer member of a position object: absent or null gives `fallback`; anything but a
// whole number from `min` on is refused with a message naming the member.
bool readInteger(const QJsonObject &o, const char *key, const QString &table, qint64 min, qint64 fallback,
                 qint64 *out, QString *error) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        *out = fallback;
        return true;
    }
    const std::optional<qint64> n = TableSchema::integer(v);
    if (!n || *n < min) {
        *error = QStringLiteral("\"%1\" of %2 must be an integer from %3 to %4")
                     .arg(QLatin1String(key), table)
                     .arg(min)
                     .arg(std::numeric_limits<qint64>::max());
        return false;
    }
    *out = *n;
    return true;
}

} // namespace

// The thread count is raised to at least 1 before the cast, because a negative option would turn
// into a huge size_t. m_http is created last, as its callbacks use the pools.
CloudServer::CloudServer(CloudStore &store, FaultSwitches &faults, const Options &options)
    : m_store(store), m_faults(faults), m_options(options),
      m_data(size_t(std::max(1, options.threads)), kQueuedDataCalls), m_signIn(2, kQueuedSignIns) {
    HttpServer::Options http;
    http.host = options.host.toStdString();
    http.port = options.port;
    http.maxBodyBytes = options.maxBodyBytes;
    http.requestSeconds = options.timeoutSeconds;
    http.writeSeconds = options.timeoutSeconds;
    http.tlsCertFile = options.tlsCertFile.toStdString();
    http.tlsKeyFile = options.tlsKeyFile.toStdString();
    m_http = std::make_unique<HttpServer>(
        http,
        [this](HttpRequest req, HttpServer::Respond respond) { handle(std::move(req), std::move(respond)); },
        [this](std::function<void()> job) { m_data.post(std::move(job)); });
}

// The members are destroyed after this body, so m_http still exists while the pools finish their
// jobs.
CloudServer::~CloudServer() {
    // Workers may still answer into the event loop: they go first.
    m_signIn.stop();
    m_data.stop();
}

int CloudServer::bind(QString *error) {
    std::string reason;
    const int port = m_http->bind(&reason);
    if (port < 0 && error) {
        *error = QString::fromStdString(reason);
    }
    return port;
}

bool CloudServer::serve() {
    return m_http->serve();
}

void CloudServer::stop() {
    m_http->stop();
}

// The fixed endpoints come first because their names also have the form of a table name. With
// another method they fall through: GET /tablelastsync is routed to list, where the table lookup
// settles it. A default Route has a null handler, which handle answers with 404.
CloudServer::Route CloudServer::route(const HttpRequest &req) {
    const bool get = req.method == "GET";
    const bool post = req.method == "POST";
    if (post && req.path == "/loginadmin") {
        return {&CloudServer::login, Lane::SignIn, false, true};
    }
    if (get && req.path == "/version") {
        return {&CloudServer::version, Lane::Inline, false, true};
    }
    if (get && req.path == "/changetracking") {
        return {&CloudServer::changeTracking, Lane::Data, true, true};
    }
    if (post && req.path == "/tablelastsync") {
        return {&CloudServer::tableLastSync, Lane::Data, true, true};
    }
    if (post && req.path == "/_control") {
        // Exempt from the faults, so that the switches can still be changed while the server plays
        // stopped or failing; the session token is needed all the same.
        return {&CloudServer::control, Lane::Data, true, false};
    }
    // Searching from index 1 skips the leading slash. "/adminuser/list" splits into "adminuser"
    // and "/list", "/adminuser" has an empty rest, and "/adminuser/" leaves "/", which matches no
    // route.
    const size_t slash = req.path.find('/', 1);
    const std::string table = req.path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    if (req.path.empty() || req.path[0] != '/' || !isTableSegment(table)) {
        return {};
    }
    const std::string rest = slash == std::string::npos ? std::string() : req.path.substr(slash);
    if (get && rest.empty()) {
        return {&CloudServer::list, Lane::Data, true, true};
    }
    if (post && rest == "/list") {
        return {&CloudServer::postList, Lane::Data, true, true};
    }
    if (post && rest.empty()) {
        return {&CloudServer::insertOne, Lane::Data, true, true};
    }
    return {};
}

// On the event loop: everything here is quick. The work itself goes to a pool.
void CloudServer::handle(HttpRequest req, HttpServer::Respond respond) {
    QElapsedTimer timer;
    // The timer is copied into the job, so the logged time of a pooled request includes its wait
    // in the queue.
    timer.start();
    const Route r = route(req);
    FaultSwitches::Decision d;
    if (r.faultsApply) {
        // Decided once and carried along with the job: a request keeps its faults even when the
        // switches change while it is queued.
        d = m_faults.onRequest(firstSegment(req.path));
    }
    std::optional<HttpReply> early;
    // The order decides which refusal wins: an injected failure or stop hides a bad token, and the
    // throttle is asked only when nothing else has refused the sign-in.
    if (!r.handler) {
        early = answer(404, QStringLiteral("Not found"));
    } else if (d.failStatus) {
        early = answer(*d.failStatus, d.failBody);
    } else if (d.stopped) {
        early = answer(req.path == "/version" ? 503 : 403, QStringLiteral("stopped"));
    } else if (r.needsToken && !m_tokens.loginOf(QString::fromStdString(req.token))) {
        early = answer(401, QStringLiteral("Invalid or expired session token"));
    } else if (r.lane == Lane::SignIn) {
        // A closed address is turned away here, before it takes a place in the short sign-in queue
        // or a hashing thread.
        if (const auto wait = m_throttle.waitFor(req.clientAddress); wait.count() > 0) {
            early = throttled(wait);
        }
    }
    if (early || r.lane == Lane::Inline) {
        HttpReply reply = early ? std::move(*early) : run(r.handler, req, d);
        // A refusal made above did not pass through run, so its delay and cut are set here. A body
        // of 9 bytes is cut at 4, and the cut is never below 1. Misbehaviour is left to the
        // replies of handlers.
        if (early) {
            reply.delayMs = d.delayMs;
            if (d.drop) {
                reply.cutAt = std::max<size_t>(1, reply.body.size() / 2);
            }
        }
        logRequest(req, reply, timer.elapsed());
        respond(std::move(reply));
        return;
    }
    // Shared, so that copies of the job do not copy the body and the request can still be logged
    // below when the pool does not take the job.
    auto request = std::make_shared<HttpRequest>(std::move(req));
    auto job = [this, request, respond, handler = r.handler, d, timer]() {
        HttpReply reply = run(handler, *request, d);
        logRequest(*request, reply, timer.elapsed());
        respond(std::move(reply));
    };
    WorkerPool &pool = r.lane == Lane::SignIn ? m_signIn : m_data;
    // A job that was not taken never calls respond, so the client has to get its answer here.
    if (!pool.tryPost(job)) {
        HttpReply busy = answer(503, QStringLiteral("Server busy, try again later"));
        busy.headers.emplace_back("Retry-After", "1");
        logRequest(*request, busy, timer.elapsed());
        respond(std::move(busy));
    }
}

// The order matters: misbehaviour alters the reply first, the cut is then measured on the altered
// body, and the delay comes last so that it also holds for the 500 of a failed handler.
HttpReply CloudServer::run(Handler handler, const HttpRequest &req, const FaultSwitches::Decision &d) {
    HttpReply reply;
    try {
        reply = (this->*handler)(req);
        if (d.misbehave) {
            d.misbehave->apply(req.method, &reply);
        }
        if (d.drop) {
            // A list reply is still a stream without a body. It is gathered here because its half
            // can only be found once the length is known.
            reply.materialize();
            // Two bytes are the least that can be cut with something on both sides: the body "7"
            // becomes "7 " and is cut at 1.
            if (reply.body.size() < 2) {
                reply.body.append(2 - reply.body.size(), ' ');
            }
            reply.cutAt = reply.body.size() / 2;
        }
    } catch (const std::exception &) {
        // Replaces whatever the handler had built. The rows of a list are read after run has
        // returned, unless the drop above gathered them, so this covers the preparation of its
        // query but not the later steps.
        reply = internalError();
    }
    reply.delayMs = d.delayMs;
    return reply;
}

void CloudServer::logRequest(const HttpRequest &req, const HttpReply &res, qint64 ms) const {
    if (m_options.quiet) {
        return;
    }
    // Method, path and status only: headers carry the token and bodies carry passwords.
    std::fprintf(stderr, "%s %s %d %lld ms\n", req.method.c_str(), req.path.c_str(), res.status,
                 static_cast<long long>(ms));
}

HttpReply CloudServer::throttled(std::chrono::milliseconds wait) const {
    // Rounded up, so that a client which waits as told does not come back too early: 1000 ms gives
    // 1 s, 1001 ms gives 2 s.
    const long long waitSeconds = (wait.count() + 999) / 1000;
    HttpReply reply = answer(
        429,
        QStringLiteral("Too many failed sign-ins from this address; try again in %1 s").arg(waitSeconds));
    reply.headers.emplace_back("Retry-After", std::to_string(waitSeconds));
    return reply;
}

HttpReply CloudServer::login(const HttpRequest &req) {
    // Checked again here: attempts queued behind the failure that closed the address wait too.
    if (const auto wait = m_throttle.waitFor(req.clientAddress); wait.count() > 0) {
        return throttled(wait);
    }
    QJsonDocument doc;
    // A malformed body is refused without touching the throttle: only a wrong name or password
    // counts as a failed sign-in.
    if (!parseJson(req, &doc) || !doc.isObject() ||
        !doc.object().value(QLatin1String("userName")).isString() ||
        !doc.object().value(QLatin1String("password")).isString()) {
        return answer(400, QStringLiteral("Expected {\"userName\": text, \"password\": text}"));
    }
    const QString user = doc.object().value(QLatin1String("userName")).toString();
    const QString password = doc.object().value(QLatin1String("password")).toString();
    const std::optional<StoredCredential> stored = m_store.credential(user);
    // An unknown user costs the same derivation as a known one: the answer time tells nothing.
    static const StoredCredential decoy = PasswordHasher::hash(PasswordHasher::randomToken());
    // verify stands before the has_value test so that it also runs for an unknown user; the test
    // then refuses that user whatever verify said.
    const bool ok = PasswordHasher::verify(password, stored ? *stored : decoy) && stored.has_value();
    if (!ok) {
        m_throttle.failed(req.clientAddress);
        return answer(401, QStringLiteral("Invalid user name or password"));
    }
    m_throttle.succeeded(req.clientAddress);
    // The token is the whole body, as plain text. handle looks it up in m_tokens again on the
    // calls that need a session.
    return answer(200, m_tokens.issue(user));
}

HttpReply CloudServer::version(const HttpRequest &) {
    return answer(200, QStringLiteral("orvane-cloud 1.0"));
}

HttpReply CloudServer::changeTracking(const HttpRequest &req) {
    if (req.param("type") != "Admin") {
        return answer(400, QStringLiteral("Unknown change-tracking type; expected type=Admin"));
    }
    return answer(200, QString::number(m_store.currentVersion()));
}

// Answers the positions in the order they were asked. The first bad entry refuses the whole call,
// and as nothing is written here, there is nothing to undo.
HttpReply CloudServer::tableLastSync(const HttpRequest &req) {
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isArray()) {
        return answer(400, QStringLiteral("Expected a JSON array of table positions"));
    }
    QJsonArray result;
    for (const QJsonValue &item : doc.array()) {
        // An item that is not an object reads as an empty one and is treated like an entry without
        // "tableName".
        const QJsonObject in = item.toObject();
        const QJsonValue nameValue = in.value(QLatin1String("tableName"));
        const QString name = nameValue.toString();
        const TableDef *table = TableSchema::find(name);
        if (!table) {
            return answer(400, QStringLiteral("Unknown table \"%1\"").arg(name.left(64)));
        }
        const QJsonValue filterValue = in.value(QLatin1String("filter"));
        // Unpaired surrogates are refused because a conversion to UTF-8 would replace them, and
        // the filter would then compare with another text than the one sent.
        if (!filterValue.isUndefined() && !filterValue.isNull() &&
            !(filterValue.isString() && filterValue.toString().isValidUtf16())) {
            return answer(400, QStringLiteral("\"filter\" of %1 must be a text").arg(name));
        }
        const QString filter = filterValue.toString();
        SqlCondition condition;
        QString error;
        if (!FilterParser::compile(filter, table->filterColumns, &condition, &error)) {
            return answer(400, error);
        }
        const QJsonValue lastUpdateValue = in.value(QLatin1String("lastUpdate"));
        std::optional<qint64> lastUpdate;
        if (lastUpdateValue.isString()) {
            lastUpdate = CloudDate::parse(lastUpdateValue.toString());
        }
        // Null or absent means no date and is accepted; a text that CloudDate cannot read is
        // refused, so that it does not silently count everything.
        if ((lastUpdateValue.isString() && !lastUpdate) ||
            !(lastUpdateValue.isString() || lastUpdateValue.isNull() || lastUpdateValue.isUndefined())) {
            return answer(400, QStringLiteral("\"lastUpdate\" of %1 is not an ISO-8601 date").arg(name));
        }
        const QJsonValue updatedOnlyValue = in.value(QLatin1String("isUpdatedOnly"));
        if (!updatedOnlyValue.isBool() && !updatedOnlyValue.isNull() && !updatedOnlyValue.isUndefined()) {
            return answer(400, QStringLiteral("\"isUpdatedOnly\" of %1 must be a boolean").arg(name));
        }
        const bool updatedOnly = updatedOnlyValue.toBool(false);
        qint64 version = 0;
        qint64 ignored = 0;
        // The client's "count" and "maxSqlId" are checked for form and then dropped, since the
        // answer carries the server's own figures.
        if (!readInteger(in, "changeTrackingVersion", name, 0, 0, &version, &error) ||
            !readInteger(in, "count", name, 0, 0, &ignored, &error) ||
            !readInteger(in, "maxSqlId", name, 0, 0, &ignored, &error)) {
            return answer(400, error);
        }
        std::optional<qint64> afterVersion;
        std::optional<qint64> modifiedAfter;
        // The version outranks the date: with version 5 the records above version 5 are counted
        // and "lastUpdate" is ignored, with version 0 the date is the limit. Without
        // "isUpdatedOnly" neither applies, and everything the filter lets through is counted.
        if (updatedOnly && version > 0) {
            afterVersion = version;
        } else if (updatedOnly) {
            modifiedAfter = lastUpdate;
        }
        const SyncInfo info = m_store.syncInfo(*table, condition, afterVersion, modifiedAfter);
        // The question is echoed with the two figures added; "lastUpdate" goes back as the client
        // wrote it, not reformatted.
        result.append(QJsonObject{
            {QStringLiteral("tableName"), name},
            {QStringLiteral("isUpdatedOnly"), updatedOnly},
            {QStringLiteral("changeTrackingVersion"), version},
            {QStringLiteral("lastUpdate"), lastUpdateValue.isString() ? lastUpdateValue : QJsonValue::Null},
            {QStringLiteral("filter"), filter},
            {QStringLiteral("count"), info.count},
            {QStringLiteral("maxSqlId"), info.maxSqlId}});
    }
    return jsonAnswer(QJsonDocument(result));
}

HttpReply CloudServer::list(const HttpRequest &req) {
    HttpReply refusal;
    const TableDef *table = tableOf(req, &refusal);
    if (!table) {
        return refusal;
    }
    SqlCondition condition;
    std::optional<qint64> afterVersion;
    // "ctversion" outranks "where": when both are given, the filter is neither compiled nor
    // applied. The value 0 is valid and lists the whole table, as the store numbers its writes
    // from 1.
    if (req.hasParam("ctversion")) {
        bool ok = false;
        afterVersion = QString::fromStdString(req.param("ctversion")).toLongLong(&ok);
        if (!ok || *afterVersion < 0) {
            return answer(400, QStringLiteral("\"ctversion\" must be a non-negative integer"));
        }
    } else if (req.hasParam("where")) {
        QString error;
        if (!FilterParser::compile(QString::fromStdString(req.param("where")), table->filterColumns,
                                   &condition, &error)) {
            return answer(400, error);
        }
    }
    HttpReply reply;
    reply.contentType = kJson;
    // No row has been read at this point. The rows are stepped as the stream is consumed, so a big
    // table need not fit in memory.
    reply.stream = m_store.list(*table, condition, afterVersion);
    return reply;
}

HttpReply CloudServer::postList(const HttpRequest &req) {
    HttpReply refusal;
    const TableDef *table = tableOf(req, &refusal);
    if (!table) {
        return refusal;
    }
    // Absent means false. Any other spelling is refused, because guessing wrong would change
    // whether a partly failed batch is kept.
    const std::string flag = req.hasParam("transaction") ? req.param("transaction") : "false";
    if (flag != "true" && flag != "false") {
        return answer(400, QStringLiteral("\"transaction\" must be true or false"));
    }
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isArray()) {
        return answer(400, QStringLiteral("Expected a JSON array of %1 records").arg(table->name));
    }
    QJsonArray result;
    QString error;
    // `done` does not mean that every record was stored: the ones not applied are marked in the
    // result, which is sent with status 200 either way.
    const WriteStatus status = m_store.postList(*table, doc.array(), flag == "true", &result, &error);
    if (status != WriteStatus::done) {
        return writeRefusal(status, error);
    }
    return jsonAnswer(QJsonDocument(result));
}

HttpReply CloudServer::insertOne(const HttpRequest &req) {
    HttpReply refusal;
    const TableDef *table = tableOf(req, &refusal);
    if (!table) {
        return refusal;
    }
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isObject()) {
        return answer(400, QStringLiteral("Expected one JSON %1 record").arg(table->name));
    }
    QString error;
    qint64 id = 0;
    // `id` is set only on `done`; it is then the whole answer, as a decimal text.
    const WriteStatus status = m_store.insertOne(*table, doc.object(), &id, &error);
    if (status != WriteStatus::done) {
        return writeRefusal(status, error);
    }
    return answer(200, QString::number(id));
}

HttpReply CloudServer::control(const HttpRequest &req) {
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isObject()) {
        return answer(400, QStringLiteral("Expected a JSON object of switches"));
    }
    QString error;
    if (!m_faults.apply(doc.object(), &error)) {
        return answer(400, error);
    }
    // The client gets the switches as they stand after the change, not just the ones it sent.
    return jsonAnswer(QJsonDocument(m_faults.state()));
}
