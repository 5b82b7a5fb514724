// The reference cloud's reading of a request: a raw request as it arrives on a connection, and a
// request built from the input with every part percent-encoded, which must read back as it was.
//
// Input: [limit] raw request bytes...
//   limit: the body limit, limit * 8 bytes below 128, else the server's default of 256 MiB.

#include "FuzzSupport.h"

#include "HttpRequestReader.h"

#include <string>
#include <string_view>

namespace {

constexpr size_t kServerBodyLimit = 256u * 1024 * 1024;

std::string percentEncoded(std::string_view text, bool plusForBlank) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out += c;
        } else if (byte == ' ' && plusForBlank) {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

bool sameRequest(const HttpRequest &a, const HttpRequest &b) {
    return a.method == b.method && a.path == b.path && a.params == b.params && a.token == b.token &&
           a.body == b.body && a.clientAddress == b.clientAddress;
}

void checkRaw(std::string_view raw, size_t limit) {
    size_t used = 0;
    const std::optional<HttpRequest> request = HttpRequestReader::parse(raw, limit, "127.0.0.1", &used);
    if (!request)
        return;
    FUZZ_CHECK(used > 0 && used <= raw.size());
    FUZZ_CHECK(request->body.size() <= limit);
    FUZZ_CHECK(!request->method.empty());
    FUZZ_CHECK(request->clientAddress == "127.0.0.1");
    // The request ends where the reader says: its bytes alone read the same, and one byte fewer
    // is not a request yet.
    size_t again = 0;
    const std::optional<HttpRequest> alone =
        HttpRequestReader::parse(raw.substr(0, used), limit, "127.0.0.1", &again);
    FUZZ_CHECK(alone && again == used && sameRequest(*alone, *request));
    FUZZ_CHECK(!HttpRequestReader::parse(raw.substr(0, used - 1), limit, "127.0.0.1"));
}

// Decoding undoes encoding, in a path and in a query (where "+" is a blank).
void checkDecoding(std::string_view text) {
    FUZZ_CHECK(HttpRequestReader::decode(percentEncoded(text, false), false) == text);
    FUZZ_CHECK(HttpRequestReader::decode(percentEncoded(text, false), true) == text);
    FUZZ_CHECK(HttpRequestReader::decode(percentEncoded(text, true), true) == text);
    const std::string decoded = HttpRequestReader::decode(text, true);
    FUZZ_CHECK(decoded.size() <= text.size());
    if (text.find_first_of("%+") == std::string_view::npos)
        FUZZ_CHECK(decoded == text);
}

// The input cut in three (path, parameter name, its value) at its first two zero bytes, sent as
// a GET with a token and as a POST with a body.
void checkBuilt(std::string_view text) {
    const size_t first = text.find('\0');
    const size_t second = first == std::string_view::npos ? first : text.find('\0', first + 1);
    const std::string_view path = text.substr(0, first);
    const std::string_view name =
        first == std::string_view::npos ? std::string_view() : text.substr(first + 1, second - first - 1);
    const std::string_view value =
        second == std::string_view::npos ? std::string_view() : text.substr(second + 1);
    const std::string target = "/" + percentEncoded(path, false) + "?" + percentEncoded(name, true) + "=" +
                               percentEncoded(value, true) + "&other=1";

    const std::string get = "GET " + target + " HTTP/1.1\r\nHost: localhost\r\ndbToken: t0k3n\r\n\r\n";
    const std::optional<HttpRequest> read = HttpRequestReader::parse(get, kServerBodyLimit);
    FUZZ_CHECK(read);
    FUZZ_CHECK(read->method == "GET" && read->path == "/" + std::string(path) && read->token == "t0k3n");
    FUZZ_CHECK(read->param(std::string(name)) == value); // the first of two equal names counts
    if (name != "other")
        FUZZ_CHECK(read->param("other") == "1" && read->params.size() == 2);
    else
        FUZZ_CHECK(read->params.size() == 1);

    const std::string body(value);
    const std::string post =
        "POST " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    const std::optional<HttpRequest> posted = HttpRequestReader::parse(post, kServerBodyLimit);
    FUZZ_CHECK(posted && posted->method == "POST" && posted->body == body && posted->token.empty());
    FUZZ_CHECK(sameRequest(*posted, [&] {
        HttpRequest expected = *read;
        expected.method = "POST";
        expected.token.clear();
        expected.body = body;
        return expected;
    }()));
    // A body one byte past the limit is refused.
    if (!body.empty())
        FUZZ_CHECK(!HttpRequestReader::parse(post, body.size() - 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const size_t limit = data[0] < 128 ? size_t(data[0]) * 8 : kServerBodyLimit;
    const std::string_view raw(reinterpret_cast<const char *>(data) + 1, size - 1);
    checkRaw(raw, limit);
    checkDecoding(raw);
    checkBuilt(raw);
    return 0;
}
