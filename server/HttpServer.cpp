/*
 * Runs an HTTP or HTTPS server as coroutines on one io_context. acceptLoop() starts a session()
 * for an accepted connection; session() sets up the plain or TLS stream, and serveOn() reads
 * requests from it in turn, passes them to the handler and has send() write the answers. The After
 * value travels back from send() through serveOn() to session() and decides whether the connection
 * lives on and how it ends. Results from other threads are posted to the connection's executor, so
 * its stream is used on the event loop alone. bind() has to succeed before serve() can run.
 */
#include "HttpServer.h"

#include "HttpRequestReader.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <chrono>
#include <exception>
#include <optional>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using net::awaitable;
using net::use_awaitable;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// One result of BodySource::next(): `more` is its return value, and `data` may hold bytes even
// when `more` is false.
struct Piece {
    std::string data;
    bool more = false;
};

// Hands the request to the handler and resumes the connection's coroutine, on its own executor,
// once the handler has answered from whatever thread it chose.
template <class Token>
auto asyncAnswer(const HttpServer::Handler &handler, HttpRequest request, Token &&token) {
    return net::async_initiate<Token, void(HttpReply)>(
        [&handler](auto resume, HttpRequest request) {
            // Fetched before `resume` is moved away on the next line, since the executor is looked
            // up through it.
            auto executor = net::get_associated_executor(resume);
            // Respond is a std::function and needs a copyable target, but the completion handler
            // can only be moved; the shared pointer makes the lambda copyable.
            auto shared = std::make_shared<decltype(resume)>(std::move(resume));
            handler(std::move(request), [shared, executor](HttpReply reply) {
                // Respond may be called on a worker thread, so the coroutine is not resumed right
                // there but queued on its own executor.
                net::post(executor,
                          [shared, reply = std::move(reply)]() mutable { (*shared)(std::move(reply)); });
            });
        },
        token, std::move(request));
}

// Produces the next piece of a streamed body on a worker and resumes on the connection's executor.
template <class Token>
auto asyncNextPiece(const HttpServer::Post &post, std::shared_ptr<BodySource> source, Token &&token) {
    // With an exception_ptr as first argument of the signature, use_awaitable rethrows a failure
    // at the co_await, where send() catches it.
    return net::async_initiate<Token, void(std::exception_ptr, Piece)>(
        [&post](auto resume, std::shared_ptr<BodySource> source) {
            auto executor = net::get_associated_executor(resume);
            auto shared = std::make_shared<decltype(resume)>(std::move(resume));
            // The job holds its own reference to the source, which therefore lives until next()
            // has returned.
            post([shared, executor, source] {
                Piece piece;
                std::exception_ptr failure;
                // An exception must not escape into the worker that runs the job; it is carried to
                // the connection instead.
                try {
                    piece.more = source->next(&piece.data);
                } catch (...) {
                    failure = std::current_exception();
                }
                net::post(executor, [shared, failure, piece = std::move(piece)]() mutable {
                    (*shared)(failure, std::move(piece));
                });
            });
        },
        token, std::move(source));
}

} // namespace

// What the connection does once an answer is out: wait for the next request, end properly (the
// TLS close alert first), or just end (an error, or a fault that cuts the answer).
enum class After { next, close, cut };

struct HttpServer::Impl {
    Impl(const Options &o, Handler h, Post p) : m_options(o), m_handler(std::move(h)), m_post(std::move(p)) {}

    bool loadTls(std::string *error);
    awaitable<void> acceptLoop();
    awaitable<void> session(tcp::socket socket);
    template <class Stream> awaitable<After> serveOn(Stream &stream, const std::string &address);
    template <class Stream>
    awaitable<After> send(Stream &stream, HttpReply &reply, bool keepAlive, unsigned version);
    template <class Stream> awaitable<After> sendUntilClose(Stream &stream, HttpReply &reply);
    template <class Stream>
    awaitable<void> refuse(Stream &stream, http::status status, const std::string &text);

    Options m_options;
    Handler m_handler;
    Post m_post;
    net::io_context m_io{1};
    // Has to be declared after m_io, from which it is constructed.
    tcp::acceptor m_acceptor{m_io};
    // Empty means plain HTTP; session() chooses the kind of stream by it.
    std::optional<ssl::context> m_tls;
    std::atomic<int> m_connections{0};
};

bool HttpServer::Impl::loadTls(std::string *error) {
    // Plain HTTP needs both names empty. With only one given, loading the other file fails and
    // bind() reports the error, so the server does not fall back to plain HTTP.
    if (m_options.tlsCertFile.empty() && m_options.tlsKeyFile.empty()) {
        return true;
    }
    try {
        m_tls.emplace(ssl::context::tls_server);
        m_tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                           ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                           ssl::context::single_dh_use);
        m_tls->use_certificate_chain_file(m_options.tlsCertFile);
        m_tls->use_private_key_file(m_options.tlsKeyFile, ssl::context::pem);
        return true;
    } catch (const std::exception &e) {
        // A half-configured context must not stay behind, because an engaged m_tls means HTTPS.
        m_tls.reset();
        if (error) {
            *error = std::string("cannot use the certificate or its key: ") + e.what();
        }
        return false;
    }
}

awaitable<void> HttpServer::Impl::acceptLoop() {
    for (;;) {
        beast::error_code ec;
        tcp::socket socket = co_await m_acceptor.async_accept(net::redirect_error(use_awaitable, ec));
        if (ec == net::error::operation_aborted) {
            co_return;
        }
        if (ec) {
            // Out of descriptors, most likely: give the open connections a moment to finish.
            net::steady_timer pause(m_io, milliseconds(50));
            co_await pause.async_wait(net::redirect_error(use_awaitable, ec));
            continue;
        }
        if (m_connections >= m_options.maxConnections) {
            static const char busy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; "
                                       "charset=utf-8\r\nContent-Length: 12\r\nConnection: close\r\n\r\n"
                                       "Server busy.";
            // The refusal is a single non-blocking send whose result is ignored: a slow client
            // cannot hold up the accept loop, at the price that it may not get the text.
            socket.non_blocking(true, ec);
            socket.send(net::buffer(busy, sizeof busy - 1), 0, ec);
            socket.close(ec);
            continue;
        }
        // Sends small writes at once instead of gathering them, which matters for the separately
        // written heads and chunks of send().
        socket.set_option(tcp::no_delay(true), ec);
        net::co_spawn(m_io, session(std::move(socket)), net::detached);
    }
}

awaitable<void> HttpServer::Impl::session(tcp::socket socket) {
    ++m_connections;
    // The destructor lowers the count on each way out of the coroutine, exceptions included;
    // otherwise lost slots would add up until maxConnections refuses everyone.
    struct Count {
        std::atomic<int> &n;
        ~Count() { --n; }
    } count{m_connections};
    beast::error_code ec;
    // Must be read before the socket is moved into a stream. A peer that has already gone leaves
    // the address empty.
    const auto remote = socket.remote_endpoint(ec);
    const std::string address = ec ? std::string() : remote.address().to_string();
    if (!m_tls) {
        beast::tcp_stream stream(std::move(socket));
        // The After result is not needed here: without TLS there is no close alert, so close and
        // cut end alike.
        co_await serveOn(stream, address);
        stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream.close();
    } else {
        TlsStream stream(beast::tcp_stream(std::move(socket)), *m_tls);
        // The handshake counts as part of the first request.
        beast::get_lowest_layer(stream).expires_after(seconds(m_options.requestSeconds));
        co_await stream.async_handshake(ssl::stream_base::server, net::redirect_error(use_awaitable, ec));
        // The close alert is sent only after a proper end. After a cut it is left out, so the
        // client can tell that the answer was broken off.
        if (!ec && co_await serveOn(stream, address) != After::cut) {
            beast::get_lowest_layer(stream).expires_after(seconds(2));
            co_await stream.async_shutdown(net::redirect_error(use_awaitable, ec));
        }
        beast::get_lowest_layer(stream).close();
    }
}

template <class Stream>
awaitable<After> HttpServer::Impl::serveOn(Stream &stream, const std::string &address) {
    beast::error_code ec;
    auto &lowest = beast::get_lowest_layer(stream);
    beast::flat_buffer buffer;
    // A fresh connection's first request runs on one deadline from the accept; between requests
    // of a kept-alive connection the idle time-out applies until the next request's first byte.
    lowest.expires_after(seconds(m_options.requestSeconds));
    for (bool fresh = true;; fresh = false) {
        // Bytes left over from the previous read belong to a pipelined request; they are parsed at
        // once, without waiting for the socket.
        if (buffer.size() == 0) {
            if (!fresh) {
                lowest.expires_after(seconds(m_options.idleSeconds));
            }
            const size_t n = co_await stream.async_read_some(buffer.prepare(16384),
                                                             net::redirect_error(use_awaitable, ec));
            if (ec) {
                // The client closing between requests is a normal end; an error or a time-out here
                // is a cut.
                co_return ec == http::error::end_of_stream || ec == net::error::eof ? After::close
                                                                                    : After::cut;
            }
            buffer.commit(n);
        }
        if (!fresh) {
            lowest.expires_after(seconds(m_options.requestSeconds));
        }
        // A Beast parser reads one message only, so each request gets a new one, while `buffer`
        // carries surplus bytes over.
        http::request_parser<http::string_body> parser;
        // The same 65536 bytes as HttpRequestReader::kMaxHeadBytes; parse() promises the
        // transport's limits, so the two have to change together.
        parser.header_limit(64 * 1024);
        parser.body_limit(m_options.maxBodyBytes);
        co_await http::async_read_header(stream, buffer, parser, net::redirect_error(use_awaitable, ec));
        if (!ec && !parser.is_done()) {
            // The client holds its body back until told to go on. An error from reading the head
            // skips this, so a request already known to be too large is refused without inviting
            // its body.
            if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
                static const char goOn[] = "HTTP/1.1 100 Continue\r\n\r\n";
                co_await net::async_write(stream, net::buffer(goOn, sizeof goOn - 1),
                                          net::redirect_error(use_awaitable, ec));
            }
            if (!ec) {
                co_await http::async_read(stream, buffer, parser, net::redirect_error(use_awaitable, ec));
            }
        }
        // The two limit errors belong to the same error category as the malformed ones, so they
        // must be tested before the general 400 below.
        if (ec == http::error::body_limit) {
            co_await refuse(stream, http::status::payload_too_large,
                            "Request body larger than " + std::to_string(m_options.maxBodyBytes) + " bytes");
            // refuse() has already shut down the sending side, so a TLS close alert could no
            // longer go out.
            co_return After::cut;
        }
        if (ec == http::error::header_limit) {
            co_await refuse(stream, http::status::request_header_fields_too_large,
                            "Request header too large");
            co_return After::cut;
        }
        // bad_target merely serves to get at Beast's HTTP error category. A connection that ends
        // early is in that category too, but is no malformed request and gets no answer.
        if (ec && ec.category() == http::make_error_code(http::error::bad_target).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message) {
            co_await refuse(stream, http::status::bad_request, "Malformed HTTP request");
            co_return After::cut;
        }
        if (ec) {
            co_return After::cut; // closed, reset, or past the deadline
        }
        const http::request<http::string_body> &msg = parser.get();
        const bool keepAlive = msg.keep_alive();
        const unsigned version = msg.version();
        // The handler's work and the reply's delay run without a deadline; send() sets the next
        // one.
        lowest.expires_never();
        HttpReply reply =
            co_await asyncAnswer(m_handler, HttpRequestReader::toRequest(msg, address), use_awaitable);
        if (reply.delayMs > 0) {
            net::steady_timer delay(m_io, milliseconds(reply.delayMs));
            co_await delay.async_wait(net::redirect_error(use_awaitable, ec));
        }
        const After after = co_await send(stream, reply, keepAlive, version);
        if (after != After::next) {
            co_return after;
        }
    }
}

template <class Stream>
awaitable<After> HttpServer::Impl::send(Stream &stream, HttpReply &reply, bool keepAlive, unsigned version) {
    beast::error_code ec;
    const auto status = http::int_to_status(unsigned(reply.status));
    beast::get_lowest_layer(stream).expires_after(seconds(m_options.writeSeconds));
    if (reply.ending != HttpReply::Ending::framed) {
        // Runs under the write deadline set just above.
        co_return co_await sendUntilClose(stream, reply);
    }
    const After afterThis = keepAlive ? After::next : After::close;
    if (!reply.stream) {
        http::response<http::string_body> res{status, version};
        res.set(http::field::content_type, reply.contentType);
        // set() replaces, so a header of the reply can override the content type, and of two
        // headers with the same name the last one remains.
        for (const auto &[name, value] : reply.headers) {
            res.set(name, value);
        }
        res.keep_alive(keepAlive && !reply.cutAt);
        // Taken before the body is moved away, and clamped: a cutAt of 500 for a body of 200 bytes
        // gives 200.
        const size_t cut = std::min(reply.cutAt.value_or(reply.body.size()), reply.body.size());
        res.body() = std::move(reply.body);
        res.prepare_payload();
        if (!reply.cutAt) {
            co_await http::async_write(stream, res, net::redirect_error(use_awaitable, ec));
            co_return ec ? After::cut : afterThis;
        }
        // A fault: the head announces the whole body, the connection ends part way through it.
        http::response_serializer<http::string_body> serializer{res};
        // With a body of 1000 bytes and a cutAt of 300, Content-Length says 1000 and 300 bytes
        // follow.
        co_await http::async_write_header(stream, serializer, net::redirect_error(use_awaitable, ec));
        if (!ec) {
            co_await net::async_write(stream, net::buffer(res.body().data(), cut),
                                      net::redirect_error(use_awaitable, ec));
        }
        co_return After::cut;
    }

    // The empty body type lets the serializer write the head alone; the chunks are then written by
    // hand as they are produced.
    http::response<http::empty_body> res{status, version};
    res.set(http::field::content_type, reply.contentType);
    for (const auto &[name, value] : reply.headers) {
        res.set(name, value);
    }
    res.keep_alive(keepAlive);
    res.chunked(true);
    http::response_serializer<http::empty_body> serializer{res};
    co_await http::async_write_header(stream, serializer, net::redirect_error(use_awaitable, ec));
    for (bool more = !ec; more;) {
        if (const int pause = reply.stream->pauseMs(); pause > 0) {
            net::steady_timer wait(m_io, milliseconds(pause));
            co_await wait.async_wait(net::redirect_error(use_awaitable, ec));
        }
        Piece piece;
        try {
            piece = co_await asyncNextPiece(m_post, reply.stream, use_awaitable);
        } catch (const std::exception &) {
            co_return After::cut; // no status can be sent any more: the client sees the body break off
        }
        more = piece.more;
        // Renewed once the piece is ready, so the time spent pausing and producing is not counted
        // against the client.
        beast::get_lowest_layer(stream).expires_after(seconds(m_options.writeSeconds));
        // A chunk of size zero marks the end of a chunked body, so an empty piece must not be
        // written while more may follow.
        if (!piece.data.empty()) {
            co_await net::async_write(stream, http::make_chunk(net::buffer(piece.data)),
                                      net::redirect_error(use_awaitable, ec));
            if (ec) {
                co_return After::cut;
            }
        }
    }
    if (ec) {
        co_return After::cut;
    }
    // Reached only when the source has finished and every write succeeded; its absence is how a
    // client notices an incomplete body.
    co_await net::async_write(stream, http::make_chunk_last(), net::redirect_error(use_awaitable, ec));
    co_return ec ? After::cut : afterThis;
}

// A body without a length, ended by the end of the connection.
template <class Stream> awaitable<After> HttpServer::Impl::sendUntilClose(Stream &stream, HttpReply &reply) {
    beast::error_code ec;
    reply.materialize();
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                       " Answer\r\nContent-Type: " + reply.contentType + "\r\nConnection: close\r\n\r\n";
    // Head and body go out in one gathered write. The head names neither a length nor chunks, so
    // the client reads until the connection ends.
    co_await net::async_write(stream, std::array{net::buffer(head), net::buffer(reply.body)},
                              net::redirect_error(use_awaitable, ec));
    // byCut reports a cut even when the write succeeded, which makes session() leave out the TLS
    // close alert.
    co_return ec || reply.ending == HttpReply::Ending::byCut ? After::cut : After::close;
}

template <class Stream>
awaitable<void> HttpServer::Impl::refuse(Stream &stream, http::status status, const std::string &text) {
    beast::error_code ec;
    auto &lowest = beast::get_lowest_layer(stream);
    http::response<http::string_body> res{status, 11};
    res.set(http::field::content_type, "text/plain; charset=utf-8");
    res.keep_alive(false);
    res.body() = text;
    res.prepare_payload();
    lowest.expires_after(seconds(5));
    co_await http::async_write(stream, res, net::redirect_error(use_awaitable, ec));
    // Closing with unread input would reset the connection and could destroy the answer before the
    // client reads it: stop sending, then swallow what the client still sends, briefly.
    lowest.socket().shutdown(tcp::socket::shutdown_send, ec);
    // One deadline for the whole loop: a client that keeps sending does not extend it. The loop
    // ends with an error, be it end of stream or time-out.
    lowest.expires_after(seconds(2));
    char scratch[16384];
    while (!ec) {
        // Reads below TLS, since the bytes are thrown away and need no decrypting.
        co_await lowest.async_read_some(net::buffer(scratch), net::redirect_error(use_awaitable, ec));
    }
}

HttpServer::HttpServer(const Options &options, Handler handler, Post post)
    : m_impl(std::make_unique<Impl>(options, std::move(handler), std::move(post))) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
HttpServer::~HttpServer() = default;

int HttpServer::bind(std::string *error) {
    // Comes first, so that an unusable certificate fails before a port is taken.
    if (!m_impl->loadTls(error)) {
        return -1;
    }
    beast::error_code ec;
    const auto address = net::ip::make_address(m_impl->m_options.host, ec);
    if (ec) {
        if (error) {
            *error = "not a numeric address: " + m_impl->m_options.host;
        }
        return -1;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(m_impl->m_options.port));
    tcp::acceptor &a = m_impl->m_acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) {
        // Has to be set before bind() to take effect.
        a.set_option(net::socket_base::reuse_address(true), ec);
        a.bind(endpoint, ec);
    }
    if (!ec) {
        a.listen(m_impl->m_options.backlog, ec);
    }
    if (ec) {
        // The message is copied before close() overwrites `ec`.
        if (error) {
            *error = ec.message();
        }
        a.close(ec);
        return -1;
    }
    // Asked from the socket, because with port 0 the system picks the number. From here on clients
    // can connect and wait in the backlog until serve() accepts them.
    return a.local_endpoint(ec).port();
}

bool HttpServer::serve() {
    if (!m_impl->m_acceptor.is_open()) {
        return false;
    }
    net::co_spawn(m_impl->m_io, m_impl->acceptLoop(), net::detached);
    // Blocks until stop(). If stop() came first, run() returns at once, since nothing here
    // restarts the context.
    m_impl->m_io.run();
    return true;
}

void HttpServer::stop() {
    // io_context::stop() may be called from another thread. It does not wait for answers still
    // being sent.
    m_impl->m_io.stop();
}
