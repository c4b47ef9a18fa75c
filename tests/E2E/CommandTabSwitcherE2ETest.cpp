// The Command-Tab switcher and the set-up window on a real X server with a window manager (openbox): three
// test applications, each a window named by a process of its own; Super+Tab is pressed through XTest and
// heard by Velto's X11 key listener, and the window that became active is read back over a separate X
// connection from the window manager's _NET_ACTIVE_WINDOW. A compositing manager runs, so the screenshots
// saved under the build folder show the overlay and the window as they look on a desktop.

#include "ChildLifetime.hpp"
#include "E2E/Screenshots.hpp"
#include "E2E/VeltoTestApplication.hpp"
#include "E2E/X11Observer.hpp"
#include "UI/PermissionsWindow.hpp"
#include "UI/VeltoApp.hpp"

#include <QApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace velto {
namespace {

using e2e::Observer;
using e2e::saveScreen;
using e2e::spinUntil;

void setCardinal(Observer& observer, xcb_window_t window, xcb_atom_t property, std::uint32_t value) {
    xcb_change_property(observer.connection(), XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32,
                        1, &value);
}

// A top-level window of a test application: a normal window whose _NET_WM_PID names the process.
xcb_window_t applicationWindow(Observer& observer, int x, std::uint32_t colour, qint64 pid,
                               const std::string& name) {
    xcb_connection_t* c = observer.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    std::uint32_t values[] = {colour};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, observer.root(), std::int16_t(x), 200, 360, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    auto& ewmh = observer.ewmh();
    setCardinal(observer, window, ewmh._NET_WM_PID, std::uint32_t(pid));
    xcb_atom_t normal = ewmh._NET_WM_WINDOW_TYPE_NORMAL;
    xcb_change_property(observer.connection(), XCB_PROP_MODE_REPLACE, window, ewmh._NET_WM_WINDOW_TYPE,
                        XCB_ATOM_ATOM, 32, 1, &normal);
    const std::string wmClass = name + '\0' + name + '\0';
    xcb_change_property(observer.connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, std::uint32_t(wmClass.size()), wmClass.data());
    xcb_change_property(observer.connection(), XCB_PROP_MODE_REPLACE, window, ewmh._NET_WM_NAME,
                        ewmh.UTF8_STRING, 8, std::uint32_t(name.size()), name.data());
    xcb_map_window(observer.connection(), window);
    xcb_flush(observer.connection());
    return window;
}

std::optional<xcb_window_t> activeWindow(Observer& observer) {
    xcb_window_t active = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(&observer.ewmh(), xcb_ewmh_get_active_window(&observer.ewmh(), 0),
                                          &active, nullptr)) {
        return std::nullopt;
    }
    return active;
}

void requestActive(Observer& observer, xcb_window_t window) {
    xcb_ewmh_request_change_active_window(&observer.ewmh(), 0, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    xcb_flush(observer.connection());
}

std::vector<xcb_window_t> clientList(Observer& observer) {
    std::vector<xcb_window_t> list;
    xcb_ewmh_get_windows_reply_t reply;
    if (xcb_ewmh_get_client_list_reply(&observer.ewmh(), xcb_ewmh_get_client_list(&observer.ewmh(), 0),
                                       &reply, nullptr)) {
        list.assign(reply.windows, reply.windows + reply.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&reply);
    }
    return list;
}

bool windowManagerRuns(Observer& observer) {
    xcb_window_t check = XCB_WINDOW_NONE;
    return xcb_ewmh_get_supporting_wm_check_reply(
               &observer.ewmh(), xcb_ewmh_get_supporting_wm_check(&observer.ewmh(), observer.root()), &check,
               nullptr) &&
           check != XCB_WINDOW_NONE;
}

// A viewable window, anywhere under the root, of this size (the window manager may have framed it).
std::optional<xcb_window_t> viewableWindowOfSize(Observer& observer, int width, int height) {
    std::vector<xcb_window_t> pending{observer.root()};
    while (!pending.empty()) {
        xcb_window_t parent = pending.back();
        pending.pop_back();
        auto* reply = xcb_query_tree_reply(observer.connection(),
                                           xcb_query_tree(observer.connection(), parent), nullptr);
        if (!reply) {
            continue;
        }
        xcb_window_t* children = xcb_query_tree_children(reply);
        for (int i = 0; i < xcb_query_tree_children_length(reply); ++i) {
            auto g = observer.geometry(children[i]);
            if (g && g->width == width && (height < 0 || g->height == height) &&
                observer.isViewable(children[i])) {
                const xcb_window_t found = children[i];
                std::free(reply);
                return found;
            }
            pending.push_back(children[i]);
        }
        std::free(reply);
    }
    return std::nullopt;
}

struct Helper {
    QProcess process;
    explicit Helper(const QString& program, const QStringList& arguments = {}) {
        test::ChildLifetime::bindToTest(process);
        process.start(program, arguments);
        process.waitForStarted(5000);
    }
    ~Helper() {
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
};

TEST(CommandTabSwitcherE2ETest, TheOverlayStepsAndReleasingActivatesTheChosenWindow) {
    e2e::VeltoTestApplication testApplication;
    QApplication& app = testApplication.application();

    Observer observer;
    ASSERT_TRUE(observer.ok());
    Helper windowManager("openbox", {"--sm-disable"});
    ASSERT_EQ(windowManager.process.state(), QProcess::Running) << "openbox did not start";
    ASSERT_TRUE(spinUntil([&] { return windowManagerRuns(observer); }, 5000)) << "no EWMH window manager";
    // The check window comes before the manager takes over the root's map requests.
    spinUntil([] { return false; }, 1000);
    Helper compositor("xcompmgr");
    ASSERT_TRUE(spinUntil([&] { return observer.hasCompositor(); }, 5000));

    // Three test applications, each a process of its own that names one window.
    Helper alpha("sleep", {"600"});
    Helper beta("sleep", {"600"});
    Helper gamma("sleep", {"600"});
    const xcb_window_t alphaWindow =
        applicationWindow(observer, 80, 0xc0392b, alpha.process.processId(), "Alpha");
    const xcb_window_t betaWindow =
        applicationWindow(observer, 540, 0x27ae60, beta.process.processId(), "Beta");
    const xcb_window_t gammaWindow =
        applicationWindow(observer, 1000, 0x2980b9, gamma.process.processId(), "Gamma");
    ASSERT_TRUE(spinUntil([&] { return clientList(observer).size() >= 3; }, 5000))
        << "the windows are not managed";

    {
        VeltoApp velto;
        velto.controller().settings().replacesCommandTab.set(true);
        velto.start(app);
        // The X11 listener starts on this server, so the start-up brings up no set-up window to take the
        // keyboard.
        spinUntil([] { return false; }, 600);
        EXPECT_EQ(PermissionsWindow::window(), nullptr);

        // Used in this order: Alpha, Beta, then Gamma, which the user is in.
        for (auto window : {alphaWindow, betaWindow, gammaWindow}) {
            requestActive(observer, window);
            ASSERT_TRUE(spinUntil([&] { return activeWindow(observer) == window; }, 5000));
            spinUntil([] { return false; }, 150);
        }
        auto& switcher = velto.controller().commandTab();
        // The keys go through XTest, as a keyboard presses them, and reach Velto through its X11 listener.
        auto keys = [](const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; };

        // Super+Tab: Beta, the application used before this one, is selected; the overlay is not up yet.
        ASSERT_TRUE(keys({"keydown", "super", "key", "Tab"}));
        ASSERT_TRUE(spinUntil([&] { return switcher.isActive(); }, 3000)) << "Super+Tab began no switch";
        std::vector<std::string> names;
        for (const auto& running : switcher.apps().get()) {
            names.push_back(running->localizedName);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
        EXPECT_EQ(switcher.selection().get(), 0);
        const int overlayWidth = 1296; // 0.9 of the 1440-point screen
        EXPECT_FALSE(viewableWindowOfSize(observer, overlayWidth, -1)) << "shown before its delay";

        std::optional<xcb_window_t> overlay;
        ASSERT_TRUE(spinUntil(
            [&] {
                overlay = viewableWindowOfSize(observer, overlayWidth, -1);
                return overlay.has_value();
            },
            3000))
            << "the overlay did not come up";
        // Tab: Alpha.
        ASSERT_TRUE(keys({"key", "Tab"}));
        EXPECT_TRUE(spinUntil([&] { return switcher.selection().get() == 1; }, 3000));
        // The overlay never takes the keyboard from the application the user is in.
        EXPECT_EQ(activeWindow(observer), gammaWindow);
        spinUntil([] { return false; }, 700);
        saveScreen("command-tab-overlay.png");

        // Releasing Super: Alpha comes forward and the overlay goes.
        ASSERT_TRUE(keys({"keyup", "super"}));
        EXPECT_TRUE(spinUntil([&] { return !switcher.isActive(); }, 3000));
        EXPECT_TRUE(spinUntil([&] { return activeWindow(observer) == alphaWindow; }, 5000))
            << "Alpha did not become the active window";
        EXPECT_TRUE(spinUntil([&] { return !observer.isViewable(*overlay); }, 5000)) << "the overlay stayed";

        // Escape during a switch: nothing is activated.
        ASSERT_TRUE(keys({"keydown", "super", "key", "Tab"}));
        EXPECT_TRUE(spinUntil([&] { return switcher.isActive(); }, 3000));
        ASSERT_TRUE(keys({"key", "Escape"}));
        EXPECT_TRUE(spinUntil([&] { return !switcher.isActive(); }, 3000));
        ASSERT_TRUE(keys({"keyup", "super"}));
        spinUntil([] { return false; }, 400);
        EXPECT_EQ(activeWindow(observer), alphaWindow);

        // The set-up window, centred, titled and as tall as its content.
        PermissionsWindow::show(velto.controller());
        QWidget* window = PermissionsWindow::window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Velto Setup");
        ASSERT_TRUE(spinUntil([&] { return window->isVisible() && window->isActiveWindow(); }, 5000));
        EXPECT_EQ(window->width(), 500);
        spinUntil([] { return false; }, 700);
        saveScreen("setup-window.png");
        window->close();
        spinUntil([] { return false; }, 200);
        EXPECT_EQ(PermissionsWindow::window(), nullptr);
    }
}

} // namespace
} // namespace velto
