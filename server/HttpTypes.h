#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the transport hands the routes: the request whole, already within the size and time limits.
struct HttpRequest {
    std::string method;
    std::string path; // decoded, without the query
    std::map<std::string, std::string> params;
    std::string token; // the "dbToken" header
    std::string body;
    std::string clientAddress;

    bool hasParam(const std::string &name) const { return params.count(name) > 0; }
    std::string param(const std::string &name) const {
        const auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    }
};

// A body produced piece by piece, sent with chunked transfer encoding while it is produced, so that
// a large answer never sits whole in memory. `next` runs on a worker thread, never two at once.
class BodySource {
public:
    virtual ~BodySource() = default;
    // Appends the next piece to `out`; false once the body is complete (`out` may still hold its
    // last piece). Throws when the body cannot be finished: the connection is then cut.
    virtual bool next(std::string *out) = 0;
    // How long the transport waits before asking for each piece (a slowly dripping body).
    virtual int pauseMs() const { return 0; }
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::shared_ptr<BodySource> stream; // when set, the body comes from here instead of `body`
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;             // wait this long before answering (no worker is held meanwhile)
    std::optional<size_t> cutAt; // send only this many body bytes of `body`, then close the connection
    // How the end of the body is told: by its length or its chunks, or (faults) by the end of the
    // connection, with or without the TLS close alert that says the end was meant.
    enum class Ending { framed, byClose, byCut };
    Ending ending = Ending::framed;

    // Drains a streamed body into `body`, for the faults that need the whole of it.
    void materialize() {
        if (stream) {
            while (stream->next(&body)) {
            }
            stream.reset();
        }
    }
};
