#pragma once
// The program's own application object and bundle. Main thread only.

#include <optional>
#include <string>

namespace velto {

class Application {
public:
    virtual ~Application() = default;
    // The bundle identifier the running program reports; none when it has none.
    virtual std::optional<std::string> bundleIdentifier() const = 0;
    virtual std::optional<std::string> bundlePath() const = 0;
    // A value of the program's information dictionary ("CFBundleShortVersionString", "UpdateFeedURL").
    virtual std::optional<std::string> infoValue(const std::string& key) const = 0;
    // No dock icon, one menu-bar item.
    virtual void setAccessoryActivationPolicy() = 0;
    // Brings the program to the front.
    virtual void activate() = 0;
    // Ends the program through its normal quit sequence.
    virtual void terminate() = 0;
    // For a program that is no bundle: whether it can start a new instance of itself as it was started
    // (the same program, arguments and environment).
    virtual bool canStartNewInstance() const = 0;
    // Starts that instance, running on by itself; whether it started. This one goes on running.
    virtual bool startNewInstance() = 0;
};

} // namespace velto
