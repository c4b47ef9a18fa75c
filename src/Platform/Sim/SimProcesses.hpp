#pragma once
// The simulated process launcher. Thread-safe (tools run on the runners).

#include "Platform/Processes.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace velto {

// Tools answered by handlers the test installs per executable; unknown executables fail to start, as a
// missing file does. A real launcher may be put behind it. Thread-safe.
class SimProcesses final : public Processes {
public:
    using Handler = std::function<ProcessResult(const ProcessRequest&)>;
    ProcessResult run(const ProcessRequest& request) override;
    int currentProcessIdentifier() const override { return 4242; }

    void setHandler(const std::string& executable, Handler handler);
    // Answers with this exit status and output.
    void setResult(const std::string& executable, int status, std::string standardOutput);
    // Runs everything not handled on this launcher (the real one in tests of real children).
    void setFallback(Processes* real);
    std::vector<ProcessRequest> requests() const;
    // The command lines run, as "path arg1 arg2".
    std::vector<std::string> commandLines() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    Processes* fallback_ = nullptr;
    std::vector<ProcessRequest> requests_;
};

} // namespace velto
