#pragma once
// A PulseAudio daemon of the test's own with null sinks, on a socket in a private runtime folder, never the
// user's server: while the object lives, this process's libpulse clients (and the pactl it runs) reach only
// it. The daemon is stopped with the object, and with the test process should that die first.

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velto::test {

class PrivatePulseServer {
public:
    struct NullSink {
        std::string name;        // the sink name
        std::string description; // its name for display
    };

    static bool isAvailable();
    // Not started yet: the address is this server's from the start, so a client may wait for it.
    explicit PrivatePulseServer(std::vector<NullSink> sinks);
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // Answers once the daemon takes connections, with its sinks loaded.
    bool start();
    void stop();

    // Runs pactl against this server; its standard output, none when it failed.
    std::optional<std::string> pactl(const std::vector<std::string>& arguments) const;
    // The raw volumes of a sink's channels, from pactl.
    std::vector<std::uint32_t> volumes(const std::string& sink) const;
    std::optional<bool> muted(const std::string& sink) const;
    std::optional<std::string> defaultSink() const;

private:
    std::vector<NullSink> sinks_;
    TemporaryFolder folder_;
    std::string socket_;
    ScopedEnvironment server_;
    ScopedEnvironment cookie_;
    ScopedEnvironment clientConfig_;
    int daemon_ = 0;
};

} // namespace velto::test
