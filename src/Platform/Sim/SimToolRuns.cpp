#include "Platform/Sim/SimToolRuns.hpp"

#include "Platform/Platform.hpp"
#include "Support/AppleScript.hpp"
#include "Support/Shell.hpp"

namespace velto::SimToolRuns {

void runTool(const std::string& path, const std::vector<std::string>& arguments,
             ServiceCompletion completion) {
    Shell::run(path, arguments, [completion = std::move(completion)](Shell::Result result) {
        complete(completion, result.status == 0 ? ServiceOutcome::done : ServiceOutcome::failed);
    });
}

void runScript(const std::string& source, ServiceCompletion completion) {
    AppleScript::run(source, [completion = std::move(completion)](std::optional<std::string> result) {
        complete(completion, result ? ServiceOutcome::done : ServiceOutcome::failed);
    });
}

void answerLater(ServiceOutcome outcome, ServiceCompletion completion) {
    velto::answerLater(platform().executor(), outcome, std::move(completion));
}

} // namespace velto::SimToolRuns
