#pragma once
// The simulated HTTP service. Test thread only.

#include "Platform/Http.hpp"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace velto {

// Requests wait until the test responds.
class SimHttp final : public Http {
public:
    using Http::get;
    void get(const std::string& url, const HttpLimits& limits,
             std::function<void(HttpResponse)> completion) override;
    // Answers the oldest open request; false when none is open.
    bool respond(HttpResponse response);
    std::vector<std::string> requested;
    std::vector<HttpLimits> requestedLimits; // alongside requested
    std::size_t openCount() const { return pending_.size(); }

private:
    std::deque<std::function<void(HttpResponse)>> pending_;
};

} // namespace velto
