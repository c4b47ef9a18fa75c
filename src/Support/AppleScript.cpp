#include "Support/AppleScript.hpp"

#include "Platform/Platform.hpp"

namespace velto::AppleScript {

void run(const std::string& source, std::function<void(std::optional<std::string>)> completion) {
    auto& p = platform();
    postTaskAndReply(
        p.runner(RunnerKind::appleScript), p.executor(),
        [source] { return platform().appleScript().run(source); },
        [completion = std::move(completion)](std::optional<std::string> result) {
            if (completion) {
                completion(std::move(result));
            }
        });
}

} // namespace velto::AppleScript
