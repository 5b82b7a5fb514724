#pragma once

#include "HttpTypes.h"

#include <functional>
#include <memory>
#include <string>

// The HTTP/1.1 transport of the cloud. One event-loop thread reads and writes every connection, so
// a client that sends or reads slowly costs a socket and a timer, never a thread; the work behind
// an answer runs wherever the handler puts it (the cloud's worker pools). A request must arrive
// whole within a total deadline that no dripped byte renews; a body announced or grown beyond the
// limit gets 413 as soon as that is known. With a certificate it speaks HTTPS (TLS 1.2 and later),
// ending each connection with the TLS close alert.
class HttpServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;
        size_t maxBodyBytes = 256u * 1024 * 1024;
        int requestSeconds = 60; // from the first byte of a request to its last
        int writeSeconds = 60;   // for the client to take each piece of an answer
        int idleSeconds = 5;     // a kept-alive connection waiting for its next request
        int maxConnections = 4096;
        int backlog = 1024;
        // HTTPS when both are given: the certificate chain and its private key, PEM files.
        std::string tlsCertFile;
        std::string tlsKeyFile;
    };
    // Called once per request, from any thread; the answer is sent from the event loop.
    using Respond = std::function<void(HttpReply)>;
    // Runs on the event loop: must not block; hands the request to a worker and calls Respond later.
    using Handler = std::function<void(HttpRequest, Respond)>;
    // Runs a job on a worker thread; used to produce streamed bodies piece by piece.
    using Post = std::function<void(std::function<void()>)>;

    HttpServer(const Options &options, Handler handler, Post post);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds and listens (after loading the certificate for HTTPS); the port (the chosen one when 0
    // was asked), or -1 with the reason in `error`.
    int bind(std::string *error = nullptr);
    // Serves on the calling thread until stop(); false when not bound.
    bool serve();
    // From any thread.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
