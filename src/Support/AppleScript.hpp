#pragma once
// Runs automation scripts one at a time, in the order submitted: a script that waits (for a password)
// holds back every later one.

#include <functional>
#include <optional>
#include <string>

namespace velto::AppleScript {

// Compiles and runs the source on the serial appleScript runner; completion gets the result's text ("" when
// it has none), or none when the script does not compile or fails. Called and answered on the main thread.
void run(const std::string& source, std::function<void(std::optional<std::string>)> completion = {});

} // namespace velto::AppleScript
