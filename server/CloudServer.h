#pragma once

#include "CloudStore.h"
#include "FaultSwitches.h"
#include "TokenRegistry.h"

#include <QString>
#include <functional>
#include <memory>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The HTTP face of the cloud API: routes, token check, limits and fault switches.
class CloudServer {
public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        int port = 0;
        size_t maxBodyBytes = 256u * 1024 * 1024;
        int timeoutSeconds = 60;
        int threads = 8;
        bool quiet = false;
    };

    CloudServer(CloudStore &store, FaultSwitches &faults, const Options &options);
    ~CloudServer();

    // Binds the socket; the port (the chosen one when 0 was asked), or -1.
    int bind();
    // Serves until stop(); false when the socket could not serve.
    bool serve();
    void stop();

private:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;
    enum class Access { Open, Token };

    Handler route(Access access, Handler handler);
    void logRequest(const httplib::Request &req, const httplib::Response &res, qint64 ms) const;

    void login(const httplib::Request &req, httplib::Response &res);
    void version(const httplib::Request &req, httplib::Response &res);
    void changeTracking(const httplib::Request &req, httplib::Response &res);
    void tableLastSync(const httplib::Request &req, httplib::Response &res);
    void list(const httplib::Request &req, httplib::Response &res);
    void postList(const httplib::Request &req, httplib::Response &res);
    void insertOne(const httplib::Request &req, httplib::Response &res);
    void control(const httplib::Request &req, httplib::Response &res);

    CloudStore &m_store;
    FaultSwitches &m_faults;
    TokenRegistry m_tokens;
    Options m_options;
    std::unique_ptr<httplib::Server> m_server;
};
