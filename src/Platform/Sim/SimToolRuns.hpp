#pragma once
// How the simulated system services carry out a request: by the tool command line or automation script of
// the original system, run through the program's own tool and script runners, so a test sees exactly what
// ran (SimProcesses::commandLines, SimAppleScript::sources) and the completion arrives through the
// simulated executor after the tool's runner task. Main thread only.

#include "Platform/ServiceOutcome.hpp"

#include <string>
#include <vector>

namespace velto::SimToolRuns {

// done when the tool exits with status 0, failed otherwise (also when it does not start).
void runTool(const std::string& path, const std::vector<std::string>& arguments,
             ServiceCompletion completion);
// done when the script gives a result, failed otherwise.
void runScript(const std::string& source, ServiceCompletion completion);
// Answers on the simulated main thread, after the call has returned.
void answerLater(ServiceOutcome outcome, ServiceCompletion completion);

} // namespace velto::SimToolRuns
