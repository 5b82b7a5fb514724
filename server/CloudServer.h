#pragma once

#include "CloudStore.h"
#include "FaultSwitches.h"
#include "HttpServer.h"
#include "SignInThrottle.h"
#include "TokenRegistry.h"
#include "WorkerPool.h"

#include <QString>
#include <memory>

// The cloud API over HTTP: routes, token check, fault switches, and which threads do the work.
// Data calls run on a pool of workers; sign-ins, whose password hashing is slow on purpose, on a
// small pool of their own, so that a flood of them never delays the data.
class CloudServer {
public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        int port = 0;
        size_t maxBodyBytes = 256u * 1024 * 1024;
        int timeoutSeconds = 60;
        int threads = 8;
        bool quiet = false;
        QString tlsCertFile; // HTTPS when given, with tlsKeyFile
        QString tlsKeyFile;
    };

    CloudServer(CloudStore &store, FaultSwitches &faults, const Options &options);
    ~CloudServer();

    // Binds the socket; the port (the chosen one when 0 was asked), or -1 with the reason in `error`.
    int bind(QString *error = nullptr);
    // Serves until stop(); false when the socket could not serve.
    bool serve();
    void stop();

private:
    using Handler = HttpReply (CloudServer::*)(const HttpRequest &);
    enum class Lane { Inline, Data, SignIn };
    struct Route {
        Handler handler = nullptr;
        Lane lane = Lane::Data;
        bool needsToken = true;
        bool faultsApply = true;
    };

    static Route route(const HttpRequest &req);
    void handle(HttpRequest req, HttpServer::Respond respond);
    HttpReply run(Handler handler, const HttpRequest &req, const FaultSwitches::Decision &faults);
    void logRequest(const HttpRequest &req, const HttpReply &res, qint64 ms) const;
    HttpReply throttled(std::chrono::milliseconds wait) const;

    HttpReply login(const HttpRequest &req);
    HttpReply version(const HttpRequest &req);
    HttpReply changeTracking(const HttpRequest &req);
    HttpReply tableLastSync(const HttpRequest &req);
    HttpReply list(const HttpRequest &req);
    HttpReply postList(const HttpRequest &req);
    HttpReply insertOne(const HttpRequest &req);
    HttpReply control(const HttpRequest &req);

    CloudStore &m_store;
    FaultSwitches &m_faults;
    TokenRegistry m_tokens;
    SignInThrottle m_throttle;
    Options m_options;
    WorkerPool m_data;
    WorkerPool m_signIn;
    std::unique_ptr<HttpServer> m_http;
};
