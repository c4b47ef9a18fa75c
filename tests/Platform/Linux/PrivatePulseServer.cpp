#include "Platform/Linux/PrivatePulseServer.hpp"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <unistd.h>

namespace velto::test {

namespace {

constexpr const char* daemonPath = "/usr/bin/pulseaudio";
constexpr const char* pactlPath = "/usr/bin/pactl";
// Ends the daemon when the test process dies, however it dies.
constexpr const char* setprivPath = "/usr/bin/setpriv";

std::string quoted(const std::string& argument) {
    return "'" + argument + "'";
}

} // namespace

bool PrivatePulseServer::isAvailable() {
    return ::access(daemonPath, X_OK) == 0 && ::access(pactlPath, X_OK) == 0 &&
           ::access(setprivPath, X_OK) == 0;
}

PrivatePulseServer::PrivatePulseServer(std::vector<NullSink> sinks)
    : sinks_(std::move(sinks)), socket_(folder_ / "native"), server_("PULSE_SERVER", "unix:" + socket_),
      // The client library's cookie and configuration are this server's too, never the user's.
      cookie_("PULSE_COOKIE", folder_ / "cookie"),
      clientConfig_("PULSE_CLIENTCONFIG", folder_ / "client.conf") {
    writeFile(folder_ / "client.conf", "");
    std::filesystem::create_directories(folder_ / "home");
}

PrivatePulseServer::~PrivatePulseServer() {
    stop();
}

bool PrivatePulseServer::start() {
    if (daemon_ > 0) {
        return true;
    }
    std::vector<std::string> arguments = {setprivPath,
                                          "--pdeathsig",
                                          "TERM",
                                          "--",
                                          daemonPath,
                                          "-n",
                                          "--daemonize=no",
                                          "--exit-idle-time=-1",
                                          "--use-pid-file=no",
                                          "--system=no",
                                          "--realtime=no",
                                          "--high-priority=no",
                                          "--disable-shm=yes",
                                          "--log-target=stderr"};
    for (const auto& sink : sinks_) {
        arguments.push_back("--load=module-null-sink sink_name=" + sink.name +
                            " sink_properties='device.description=\"" + sink.description + "\"'");
    }
    // Loaded last, so the socket appears only once the sinks are there.
    arguments.push_back("--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_);
    // A root user without a session: the daemon's home, runtime and state folders are all the test's.
    daemon_ = spawnProcess(arguments, {"PATH=/usr/bin:/bin", "HOME=" + (folder_ / "home"),
                                       "PULSE_RUNTIME_PATH=" + (folder_ / "runtime"),
                                       "PULSE_STATE_PATH=" + (folder_ / "state"),
                                       "XDG_RUNTIME_DIR=" + (folder_ / "runtime")});
    if (daemon_ <= 0) {
        daemon_ = 0;
        return false;
    }
    const bool up = processEventsUntil(
        [&] {
            if (std::filesystem::exists(socket_)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return false;
        },
        std::chrono::seconds(20));
    if (!up) {
        stop();
    }
    return up;
}

void PrivatePulseServer::stop() {
    if (daemon_ > 0) {
        stopProcess(daemon_);
        daemon_ = 0;
    }
    std::error_code ec;
    std::filesystem::remove(socket_, ec);
}

std::optional<std::string> PrivatePulseServer::pactl(const std::vector<std::string>& arguments) const {
    std::string command = pactlPath;
    for (const auto& argument : arguments) {
        command += " " + quoted(argument);
    }
    command += " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    return output;
}

std::vector<std::uint32_t> PrivatePulseServer::volumes(const std::string& sink) const {
    // "Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: ..."
    std::vector<std::uint32_t> values;
    const auto output = pactl({"get-sink-volume", sink});
    if (!output) {
        return values;
    }
    const std::string& text = *output;
    for (std::size_t at = text.find(": "); at != std::string::npos; at = text.find(": ", at + 1)) {
        std::size_t end = at + 2;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        if (end > at + 2 && text.compare(end, 2, " /") == 0) {
            values.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(at + 2, end - at - 2))));
        }
    }
    return values;
}

std::optional<bool> PrivatePulseServer::muted(const std::string& sink) const {
    const auto output = pactl({"get-sink-mute", sink});
    if (!output) {
        return std::nullopt;
    }
    if (output->rfind("Mute: yes", 0) == 0) {
        return true;
    }
    if (output->rfind("Mute: no", 0) == 0) {
        return false;
    }
    return std::nullopt;
}

std::optional<std::string> PrivatePulseServer::defaultSink() const {
    auto output = pactl({"get-default-sink"});
    if (!output) {
        return std::nullopt;
    }
    while (!output->empty() && (output->back() == '\n' || output->back() == ' ')) {
        output->pop_back();
    }
    return output;
}

} // namespace velto::test
