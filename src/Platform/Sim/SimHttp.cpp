#include "Platform/Sim/SimHttp.hpp"

namespace velto {

void SimHttp::get(const std::string& url, const HttpLimits& limits,
                  std::function<void(HttpResponse)> completion) {
    requested.push_back(url);
    requestedLimits.push_back(limits);
    pending_.push_back(std::move(completion));
}

bool SimHttp::respond(HttpResponse response) {
    if (pending_.empty()) {
        return false;
    }
    auto fn = std::move(pending_.front());
    pending_.pop_front();
    fn(std::move(response));
    return true;
}

} // namespace velto
