/*
 * Turns the raw bytes of an HTTP request into the HttpRequest that routes read. parse() feeds the
 * bytes to a Beast parser and gives the finished message to toRequest(), which splits the target,
 * decodes its parts with decode() and copies out the token, body and client address. A caller that
 * already holds a parsed message starts at toRequest(). Nothing is kept between calls.
 */
#include "HttpRequestReader.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>

namespace http = boost::beast::http;

namespace {

// Accepts both letter cases; -1 marks a character that is no hex digit, which decode() uses as its
// test.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

namespace HttpRequestReader {

std::string decode(std::string_view text, bool query) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: "%41" becomes "A" (4 * 16 + 1 = 65), while a
        // trailing "%4" is copied unchanged.
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && query) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

HttpRequest toRequest(const http::request<http::string_body> &msg, std::string clientAddress) {
    HttpRequest r;
    r.method = std::string(msg.method_string().data(), msg.method_string().size());
    const std::string_view target(msg.target().data(), msg.target().size());
    const size_t question = target.find('?');
    // The split comes before the decoding, so an encoded "%3F" stays part of the path instead of
    // starting the query.
    r.path = decode(target.substr(0, question), false);
    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        while (!query.empty()) {
            const size_t amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            const size_t eq = pair.find('=');
            if (!pair.empty()) {
                // emplace keeps the first value of a repeated name: "a=1&a=2" yields "1". A name
                // without "=" gets an empty value.
                r.params.emplace(decode(pair.substr(0, eq), true), eq == std::string_view::npos
                                                                       ? std::string()
                                                                       : decode(pair.substr(eq + 1), true));
            }
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        }
    }
    if (const auto token = msg.find("dbToken"); token != msg.end()) {
        r.token = std::string(token->value().data(), token->value().size());
    }
    r.body = msg.body();
    r.clientAddress = std::move(clientAddress);
    return r;
}

std::optional<HttpRequest> parse(std::string_view raw, size_t maxBodyBytes, std::string clientAddress,
                                 size_t *used) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(kMaxHeadBytes);
    parser.body_limit(maxBodyBytes);
    parser.eager(true);
    boost::beast::error_code ec;
    size_t at = 0;
    while (at < raw.size() && !parser.is_done()) {
        const size_t n = parser.put(boost::asio::const_buffer(raw.data() + at, raw.size() - at), ec);
        if (ec) {
            return std::nullopt; // need_more included: all there is has been given
        }
        at += n;
        // Without progress the same bytes would be offered for ever.
        if (n == 0) {
            break;
        }
    }
    if (!parser.is_done()) {
        return std::nullopt;
    }
    if (used) {
        *used = at;
    }
    return toRequest(parser.get(), std::move(clientAddress));
}

} // namespace HttpRequestReader
