#pragma once
// HTTP requests. The completion runs on the main thread.

#include "Base/Executor.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace velto {

struct HttpResponse {
    int statusCode = 0;
    std::string body;
    std::optional<std::string> error; // a transport failure's text; none when a response arrived
};

// Bounds of one request; a request that passes one fails with a text that says which. Zero bounds nothing.
struct HttpLimits {
    Nanoseconds timeout{0};       // from the request to its last byte
    std::size_t maxBodyBytes = 0; // a longer body is a failure, never read whole
    bool operator==(const HttpLimits&) const = default;
};

// Redirects are followed to http and https addresses only, and never from https to http.
class Http {
public:
    virtual ~Http() = default;
    virtual void get(const std::string& url, const HttpLimits& limits,
                     std::function<void(HttpResponse)> completion) = 0;
    void get(const std::string& url, std::function<void(HttpResponse)> completion) {
        get(url, HttpLimits{}, std::move(completion));
    }
};

} // namespace velto
