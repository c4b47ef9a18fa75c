#pragma once
// The confirmation asked before destructive commands, force-quitting and scripts that ask for it.

#include <functional>
#include <string>

namespace velto::Feedback {

inline constexpr const char* cancelTitle = "Cancel";

// Activates the program and shows a warning alert with the confirm button (the default, Return) and
// "Cancel" (Escape). answer gets true only when the confirm button was chosen. Main thread.
void confirm(const std::string& title, const std::string& message, const std::string& confirmTitle,
             std::function<void(bool)> answer);

} // namespace velto::Feedback
