#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Why a request did not bring a usable response.
enum class HttpError {
    None,          // a response with a status below 400
    Network,       // no response: bad URL or header, name resolution, connection, transfer
    Timeout,       // the request's time ran out
    BodyTooLarge,  // the body would pass the request's cap (the body is dropped)
    Status,        // the server answered with a status of 400 or more (the body is kept)
    Cancelled,     // the request was cancelled, or its world went first
};

const char* HttpErrorName(HttpError error);

// What a GET brought: the status code (0 when no response came), the body and, on failure, its kind
// and a message fit for a log line.
struct HttpResult {
    int status = 0;
    std::vector<std::uint8_t> body;
    HttpError error = HttpError::None;
    std::string message;

    bool Ok() const { return error == HttpError::None; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
};

// A GET to send: the URL (http or https), request headers in the order given, the time the whole
// request may take, in seconds of real time, and the most body bytes accepted.
struct HttpGet {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 30;
    std::size_t maxBodyBytes = std::size_t{64} << 20;
};

}  // namespace engine
