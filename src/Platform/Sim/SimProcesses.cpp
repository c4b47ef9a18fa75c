#include "Platform/Sim/SimProcesses.hpp"

namespace velto {

ProcessResult SimProcesses::run(const ProcessRequest& request) {
    Handler handler;
    Processes* fallback;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (auto it = handlers_.find(request.executable); it != handlers_.end()) {
            handler = it->second;
        }
        fallback = fallback_;
    }
    if (handler) {
        return handler(request);
    }
    if (fallback) {
        return fallback->run(request);
    }
    ProcessResult result;
    result.launchError =
        "The file \xE2\x80\x9C" + request.executable + "\xE2\x80\x9D doesn\xE2\x80\x99t exist.";
    return result;
}

void SimProcesses::setHandler(const std::string& executable, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[executable] = std::move(handler);
}

void SimProcesses::setResult(const std::string& executable, int status, std::string standardOutput) {
    setHandler(executable, [status, standardOutput](const ProcessRequest&) {
        ProcessResult r;
        r.started = true;
        r.status = status;
        r.standardOutput = standardOutput;
        return r;
    });
}

void SimProcesses::setFallback(Processes* real) {
    std::lock_guard lock(mutex_);
    fallback_ = real;
}

std::vector<ProcessRequest> SimProcesses::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> SimProcesses::commandLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& r : requests_) {
        std::string line = r.executable;
        for (const auto& a : r.arguments) {
            line += " " + a;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace velto
