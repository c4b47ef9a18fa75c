#pragma once
// A private X desktop for one test program: an Xvfb server on a display it picks itself, the openbox window
// manager on it, windows made by the test with the process, class and title it gives, and stand-in
// application processes to own them. Everything it starts is stopped when it goes, and is killed when the
// thread that started it ends (a crashed test included).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto::test {

class X11TestSession {
public:
    // Whether Xvfb and openbox are installed.
    static bool isAvailable();
    // None when Xvfb or openbox cannot be started here.
    static std::unique_ptr<X11TestSession> start();
    ~X11TestSession();
    X11TestSession(const X11TestSession&) = delete;
    X11TestSession& operator=(const X11TestSession&) = delete;

    const std::string& display() const { return display_; }
    // The process identifiers of the server and the window manager.
    int serverProcess() const { return server_; }
    int windowManagerProcess() const { return windowManager_; }

    // A process that idles until it is stopped; its identifier.
    int spawnApplication();
    // Waits for the process and answers the signal that ended it (0 when it exited by itself or is gone).
    int reap(int pid);

    // Maps a top-level window that says it belongs to this process and takes the close request.
    std::uint32_t createWindow(int pid, const std::string& instanceName, const std::string& className,
                               const std::string& title);
    void destroyWindow(std::uint32_t window);
    // Whether the window manager passed this window a close request since the last call.
    bool receivedCloseRequest(std::uint32_t window);
    // A root property (a window or cardinal) as the window manager publishes it.
    std::optional<std::uint32_t> rootCardinal(const std::string& atom);
    std::vector<std::uint32_t> rootWindows(const std::string& atom);
    std::vector<std::string> windowStates(std::uint32_t window);
    std::optional<std::uint32_t> windowDesktop(std::uint32_t window);
    // Moves a window to a desktop, as a pager would.
    void moveToDesktop(std::uint32_t window, std::uint32_t desktop);

private:
    X11TestSession() = default;
    struct Connection;
    std::string display_;
    int server_ = 0;
    int windowManager_ = 0;
    std::vector<int> applications_;
    std::unique_ptr<Connection> connection_;
    std::string home_;
};

} // namespace velto::test
