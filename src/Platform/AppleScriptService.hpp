#pragma once
// Compiles and runs automation scripts. Blocking: call from the appleScript runner. Platforms without an
// automation service answer as unavailable and every run fails.

#include <optional>
#include <string>

namespace velto {

class AppleScriptService {
public:
    virtual ~AppleScriptService() = default;
    virtual bool isAvailable() const = 0;
    // The result's text, "" when the result has no text, none when the script does not compile or fails.
    virtual std::optional<std::string> run(const std::string& source) = 0;
};

} // namespace velto
