#pragma once

#include "HttpTypes.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// From the bytes of a request to what the routes see: the target split into its decoded path and
// query parameters, the token header, the body.
namespace HttpRequestReader {

// The largest request head the transport reads.
constexpr size_t kMaxHeadBytes = 64 * 1024;

// Percent-decoding; in a query, "+" stands for a blank as in form encoding. A "%" not followed by
// two hex digits stays as it is.
std::string decode(std::string_view text, bool query);

HttpRequest toRequest(const boost::beast::http::request<boost::beast::http::string_body> &message,
                      std::string clientAddress);

// The first request of `raw`, read as the transport reads one (the same parser and limits);
// nothing when it is malformed, incomplete, or past a limit. `used`, when given, receives the
// number of bytes it took: what follows is the next request of the connection.
std::optional<HttpRequest> parse(std::string_view raw, size_t maxBodyBytes, std::string clientAddress = {},
                                 size_t *used = nullptr);

} // namespace HttpRequestReader
