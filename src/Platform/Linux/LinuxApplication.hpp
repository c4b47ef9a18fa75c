#pragma once
// The program's own application object on this desktop: its identity, and quitting through the event
// loop. Main thread; owned by the platform.

#include "Platform/Application.hpp"

#include <optional>
#include <string>

namespace velto {

class LinuxApplication final : public Application {
public:
    static constexpr const char* identifier = "app.velto.Velto";
    // The project's version, from the build.
    static const char* const version;

    std::optional<std::string> bundleIdentifier() const override { return std::string(identifier); }
    // The program is no bundle here.
    std::optional<std::string> bundlePath() const override { return std::nullopt; }
    std::optional<std::string> infoValue(const std::string& key) const override;
    void setAccessoryActivationPolicy() override { isAccessory_ = true; }
    // Bringing windows forward is the views' business on this desktop.
    void activate() override {}
    // Leaves the event loop, which ends the program through its normal exit.
    void terminate() override;

private:
    bool isAccessory_ = false;
};

} // namespace velto
