#include "Support/Shell.hpp"

#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Platform/Platform.hpp"

namespace velto::Shell {

Result runSynchronously(const std::string& path, const std::vector<std::string>& arguments,
                        std::optional<Nanoseconds> timeout) {
    ProcessRequest request;
    request.executable = path;
    request.arguments = arguments;
    request.timeout = timeout;
    request.outputLimit = outputLimit;
    auto result = platform().processes().run(request);
    // Output cut at the cap is no answer the callers could read.
    if (!result.started || result.timedOut || result.outputTruncated) {
        return {};
    }
    return {result.status, Text::trimWhitespaceAndNewlines(Text::decodeUtf8Lossy(result.standardOutput))};
}

void run(const std::string& path, const std::vector<std::string>& arguments,
         std::function<void(Result)> completion, std::optional<Nanoseconds> timeout) {
    auto& p = platform();
    postTaskAndReply(
        p.runner(RunnerKind::shell), p.executor(),
        [path, arguments, timeout] { return runSynchronously(path, arguments, timeout); },
        [completion = std::move(completion)](Result result) {
            if (completion) {
                completion(std::move(result));
            }
        });
}

} // namespace velto::Shell
