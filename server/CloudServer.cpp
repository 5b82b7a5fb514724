#include "CloudServer.h"

#include "BoundedTaskQueue.h"
#include "CloudDate.h"
#include "PasswordHasher.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <thread>

namespace {

const char *const kText = "text/plain; charset=utf-8";
const char *const kJson = "application/json; charset=utf-8";

void answer(httplib::Response &res, int status, const QString &text) {
    res.status = status;
    res.set_content(text.toStdString(), kText);
}

QString firstSegment(const std::string &path) {
    const QString p = QString::fromStdString(path);
    return p.section(QLatin1Char('/'), 1, 1);
}

bool parseJson(const httplib::Request &req, QJsonDocument *doc) {
    QJsonParseError error;
    *doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &error);
    return error.error == QJsonParseError::NoError;
}

const TableDef *tableOf(const httplib::Request &req, httplib::Response &res) {
    const QString name = QString::fromStdString(req.matches[1]);
    const TableDef *table = TableSchema::find(name);
    if (!table) {
        answer(res, 404, QStringLiteral("Unknown table \"%1\"").arg(name.left(64)));
    }
    return table;
}

// Sends the first half of the prepared answer, then closes the connection.
void cutInTheMiddle(httplib::Response &res) {
    auto body = std::make_shared<std::string>(std::move(res.body));
    if (body->size() < 2) {
        body->append(2 - body->size(), ' ');
    }
    std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");
    res.body.clear();
    res.set_content_provider(body->size(), type.empty() ? kText : type,
                             [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                 const size_t half = body->size() / 2;
                                 if (offset >= half) {
                                     return false;
                                 }
                                 sink.write(body->data() + offset, std::min(length, half - offset));
                                 return true;
                             });
}

} // namespace

CloudServer::CloudServer(CloudStore &store, FaultSwitches &faults, const Options &options)
    : store_(store), faults_(faults), options_(options), server_(std::make_unique<httplib::Server>()) {
    httplib::Server &s = *server_;
    s.set_payload_max_length(options_.maxBodyBytes);
    s.set_read_timeout(options_.timeoutSeconds, 0);
    s.set_write_timeout(options_.timeoutSeconds, 0);
    s.set_keep_alive_max_count(100);
    s.set_keep_alive_timeout(5);
    const size_t threads = size_t(std::max(1, options_.threads));
    s.new_task_queue = [threads] { return new BoundedTaskQueue(threads, threads * 8); };
    s.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        answer(res, 500, QStringLiteral("Internal server error"));
    });
    s.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty()) {
            answer(res, res.status,
                   res.status == 404 ? QStringLiteral("Not found")
                                     : QStringLiteral("Request refused (%1)").arg(res.status));
        }
    });

    using namespace std::placeholders;
    s.Post("/loginadmin", route(Access::Open, std::bind(&CloudServer::login, this, _1, _2)));
    s.Get("/version", route(Access::Open, std::bind(&CloudServer::version, this, _1, _2)));
    s.Get("/changetracking", route(Access::Token, std::bind(&CloudServer::changeTracking, this, _1, _2)));
    s.Post("/tablelastsync", route(Access::Token, std::bind(&CloudServer::tableLastSync, this, _1, _2)));
    s.Post("/_control", [this](const httplib::Request &req, httplib::Response &res) { control(req, res); });
    s.Get(R"(/([a-z_]+))", route(Access::Token, std::bind(&CloudServer::list, this, _1, _2)));
    s.Post(R"(/([a-z_]+)/list)", route(Access::Token, std::bind(&CloudServer::postList, this, _1, _2)));
    s.Post(R"(/([a-z_]+))", route(Access::Token, std::bind(&CloudServer::insertOne, this, _1, _2)));
}

CloudServer::~CloudServer() = default;

int CloudServer::bind() {
    const std::string host = options_.host.toStdString();
    if (options_.port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, options_.port) ? options_.port : -1;
}

bool CloudServer::serve() {
    return server_->listen_after_bind();
}

void CloudServer::stop() {
    server_->stop();
}

CloudServer::Handler CloudServer::route(Access access, Handler handler) {
    return [this, access, handler](const httplib::Request &req, httplib::Response &res) {
        QElapsedTimer timer;
        timer.start();
        const QString target = firstSegment(req.path);
        const FaultSwitches::Decision d = faults_.onRequest(target);
        if (d.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(d.delayMs));
        }
        if (d.failStatus) {
            answer(res, *d.failStatus, d.failBody);
        } else if (d.stopped) {
            answer(res, target == QLatin1String("version") ? 503 : 403, QStringLiteral("stopped"));
        } else if (access == Access::Token &&
                   !tokens_.loginOf(QString::fromStdString(req.get_header_value("dbToken")))) {
            answer(res, 401, QStringLiteral("Invalid or expired session token"));
        } else {
            handler(req, res);
        }
        if (d.misbehave) {
            d.misbehave->apply(req.method, res);
        }
        if (d.drop) {
            cutInTheMiddle(res);
        }
        logRequest(req, res, timer.elapsed());
    };
}

void CloudServer::logRequest(const httplib::Request &req, const httplib::Response &res, qint64 ms) const {
    if (options_.quiet) {
        return;
    }
    // Method, path and status only: headers carry the token and bodies carry passwords.
    std::fprintf(stderr, "%s %s %d %lld ms\n", req.method.c_str(), req.path.c_str(), res.status,
                 static_cast<long long>(ms));
}

void CloudServer::login(const httplib::Request &req, httplib::Response &res) {
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isObject() ||
        !doc.object().value(QLatin1String("userName")).isString() ||
        !doc.object().value(QLatin1String("password")).isString()) {
        answer(res, 400, QStringLiteral("Expected {\"userName\": text, \"password\": text}"));
        return;
    }
    const QString user = doc.object().value(QLatin1String("userName")).toString();
    const QString password = doc.object().value(QLatin1String("password")).toString();
    const std::optional<StoredCredential> stored = store_.credential(user);
    // An unknown user costs the same derivation as a known one: the answer time tells nothing.
    static const StoredCredential decoy = PasswordHasher::hash(PasswordHasher::randomToken());
    const bool ok = PasswordHasher::verify(password, stored ? *stored : decoy) && stored.has_value();
    if (!ok) {
        answer(res, 401, QStringLiteral("Invalid user name or password"));
        return;
    }
    res.status = 200;
    res.set_content(tokens_.issue(user).toStdString(), kText);
}

void CloudServer::version(const httplib::Request &, httplib::Response &res) {
    answer(res, 200, QStringLiteral("orvane-cloud 1.0"));
}

void CloudServer::changeTracking(const httplib::Request &req, httplib::Response &res) {
    if (req.get_param_value("type") != "Admin") {
        answer(res, 400, QStringLiteral("Unknown change-tracking type; expected type=Admin"));
        return;
    }
    answer(res, 200, QString::number(store_.currentVersion()));
}

void CloudServer::tableLastSync(const httplib::Request &req, httplib::Response &res) {
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isArray()) {
        answer(res, 400, QStringLiteral("Expected a JSON array of table positions"));
        return;
    }
    QJsonArray result;
    for (const QJsonValue &item : doc.array()) {
        const QJsonObject in = item.toObject();
        const QString name = in.value(QLatin1String("tableName")).toString();
        const TableDef *table = TableSchema::find(name);
        if (!table) {
            answer(res, 400, QStringLiteral("Unknown table \"%1\"").arg(name.left(64)));
            return;
        }
        const QString filter = in.value(QLatin1String("filter")).toString();
        SqlCondition condition;
        QString error;
        if (!FilterParser::compile(filter, table->filterColumns, &condition, &error)) {
            answer(res, 400, error);
            return;
        }
        const QJsonValue lastUpdateValue = in.value(QLatin1String("lastUpdate"));
        std::optional<qint64> lastUpdate;
        if (lastUpdateValue.isString()) {
            lastUpdate = CloudDate::parse(lastUpdateValue.toString());
            if (!lastUpdate) {
                answer(res, 400, QStringLiteral("\"lastUpdate\" of %1 is not an ISO-8601 date").arg(name));
                return;
            }
        }
        const bool updatedOnly = in.value(QLatin1String("isUpdatedOnly")).toBool(false);
        const qint64 version = qint64(in.value(QLatin1String("changeTrackingVersion")).toDouble());
        std::optional<qint64> afterVersion;
        std::optional<qint64> modifiedAfter;
        if (updatedOnly && version > 0) {
            afterVersion = version;
        } else if (updatedOnly) {
            modifiedAfter = lastUpdate;
        }
        const SyncInfo info = store_.syncInfo(*table, condition, afterVersion, modifiedAfter);
        result.append(QJsonObject{
            {QStringLiteral("tableName"), name},
            {QStringLiteral("isUpdatedOnly"), updatedOnly},
            {QStringLiteral("changeTrackingVersion"), version},
            {QStringLiteral("lastUpdate"), lastUpdateValue.isString() ? lastUpdateValue : QJsonValue::Null},
            {QStringLiteral("filter"), filter},
            {QStringLiteral("count"), info.count},
            {QStringLiteral("maxSqlId"), info.maxSqlId}});
    }
    res.status = 200;
    res.set_content(QJsonDocument(result).toJson(QJsonDocument::Compact).toStdString(), kJson);
}

void CloudServer::list(const httplib::Request &req, httplib::Response &res) {
    const TableDef *table = tableOf(req, res);
    if (!table) {
        return;
    }
    SqlCondition condition;
    std::optional<qint64> afterVersion;
    if (req.has_param("ctversion")) {
        bool ok = false;
        afterVersion = QString::fromStdString(req.get_param_value("ctversion")).toLongLong(&ok);
        if (!ok || *afterVersion < 0) {
            answer(res, 400, QStringLiteral("\"ctversion\" must be a non-negative integer"));
            return;
        }
    } else if (req.has_param("where")) {
        QString error;
        if (!FilterParser::compile(QString::fromStdString(req.get_param_value("where")), table->filterColumns,
                                   &condition, &error)) {
            answer(res, 400, error);
            return;
        }
    }
    res.status = 200;
    res.body = store_.listJson(*table, condition, afterVersion);
    res.set_header("Content-Type", kJson);
}

void CloudServer::postList(const httplib::Request &req, httplib::Response &res) {
    const TableDef *table = tableOf(req, res);
    if (!table) {
        return;
    }
    const std::string flag = req.has_param("transaction") ? req.get_param_value("transaction") : "false";
    if (flag != "true" && flag != "false") {
        answer(res, 400, QStringLiteral("\"transaction\" must be true or false"));
        return;
    }
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isArray()) {
        answer(res, 400, QStringLiteral("Expected a JSON array of %1 records").arg(table->name));
        return;
    }
    QJsonArray result;
    QString error;
    if (!store_.postList(*table, doc.array(), flag == "true", &result, &error)) {
        answer(res, 400, error);
        return;
    }
    res.status = 200;
    res.set_content(QJsonDocument(result).toJson(QJsonDocument::Compact).toStdString(), kJson);
}

void CloudServer::insertOne(const httplib::Request &req, httplib::Response &res) {
    const TableDef *table = tableOf(req, res);
    if (!table) {
        return;
    }
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isObject()) {
        answer(res, 400, QStringLiteral("Expected one JSON %1 record").arg(table->name));
        return;
    }
    QString error;
    const qint64 id = store_.insertOne(*table, doc.object(), &error);
    if (id == 0) {
        answer(res, 400, error);
        return;
    }
    answer(res, 200, QString::number(id));
}

void CloudServer::control(const httplib::Request &req, httplib::Response &res) {
    if (!tokens_.loginOf(QString::fromStdString(req.get_header_value("dbToken")))) {
        answer(res, 401, QStringLiteral("Invalid or expired session token"));
        return;
    }
    QJsonDocument doc;
    if (!parseJson(req, &doc) || !doc.isObject()) {
        answer(res, 400, QStringLiteral("Expected a JSON object of switches"));
        return;
    }
    QString error;
    if (!faults_.apply(doc.object(), &error)) {
        answer(res, 400, error);
        return;
    }
    res.status = 200;
    res.set_content(QJsonDocument(faults_.state()).toJson(QJsonDocument::Compact).toStdString(), kJson);
}
