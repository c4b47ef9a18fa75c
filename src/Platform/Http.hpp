#pragma once
// HTTP requests. The completion runs on the main thread.

#include <functional>
#include <optional>
#include <string>

namespace velto {

struct HttpResponse {
    int statusCode = 0;
    std::string body;
    std::optional<std::string> error; // a transport failure's text; none when a response arrived
};

class Http {
public:
    virtual ~Http() = default;
    virtual void get(const std::string& url, std::function<void(HttpResponse)> completion) = 0;
};

} // namespace velto
