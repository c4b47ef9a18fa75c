// The launcher panel on a real X server: the application built as the entry point builds it, the launcher
// shown through the controller, and the window checked over a separate X connection, as another client
// (a window manager, a screen reader) would see it. A compositing manager runs, so the screenshot saved
// under the build folder shows the translucent, rounded surface as it looks on a desktop.

#include "E2E/SpinUntil.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/VeltoApp.hpp"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using e2e::spinUntil;

// The test's own X connection: another client on the same server.
class Observer {
public:
    Observer() : connection_(xcb_connect(nullptr, nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        ewmhReady_ = xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
    }
    ~Observer() {
        if (ewmhReady_) {
            xcb_ewmh_connection_wipe(&ewmh_);
        }
        xcb_disconnect(connection_);
    }

    bool ok() const { return !xcb_connection_has_error(connection_) && ewmhReady_; }
    xcb_window_t root() const { return screen_->root; }
    xcb_connection_t* connection() const { return connection_; }

    xcb_window_t makeWindow(int x, int y, int width, int height, std::uint32_t colour) {
        xcb_window_t window = xcb_generate_id(connection_);
        std::uint32_t values[] = {colour};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root(), std::int16_t(x), std::int16_t(y),
                          std::uint16_t(width), std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    bool isViewable(xcb_window_t window) const {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    struct Geometry {
        int x, y, width, height;
    };
    std::optional<Geometry> geometry(xcb_window_t window) const {
        auto* reply = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!reply) {
            return std::nullopt;
        }
        Geometry g{reply->x, reply->y, reply->width, reply->height};
        std::free(reply);
        return g;
    }

    std::vector<xcb_window_t> topLevels() const {
        std::vector<xcb_window_t> list;
        auto* reply = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root()), nullptr);
        if (!reply) {
            return list;
        }
        xcb_window_t* children = xcb_query_tree_children(reply);
        list.assign(children, children + xcb_query_tree_children_length(reply));
        std::free(reply);
        return list;
    }

    // A viewable top-level window of the given width, other than the test's own.
    std::optional<xcb_window_t> mappedWindowOfWidth(int width, xcb_window_t except) const {
        for (auto window : topLevels()) {
            if (window == except || !isViewable(window)) {
                continue;
            }
            if (auto g = geometry(window); g && g->width == width) {
                return window;
            }
        }
        return std::nullopt;
    }

    void focus(xcb_window_t window) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    xcb_window_t focused() const {
        auto* reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return focus;
    }

    bool hasState(xcb_window_t window, xcb_atom_t state) {
        xcb_ewmh_get_atoms_reply_t states;
        if (!xcb_ewmh_get_wm_state_reply(&ewmh_, xcb_ewmh_get_wm_state(&ewmh_, window), &states, nullptr)) {
            return false;
        }
        bool found = false;
        for (std::uint32_t i = 0; i < states.atoms_len; ++i) {
            found = found || states.atoms[i] == state;
        }
        xcb_ewmh_get_atoms_reply_wipe(&states);
        return found;
    }
    xcb_ewmh_connection_t& ewmh() { return ewmh_; }

    xcb_atom_t atom(const std::string& name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
        xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::string atomName(xcb_atom_t atom) const {
        auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr);
        std::string name =
            reply ? std::string(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)) : "";
        std::free(reply);
        return name;
    }

    // The Motif hints ask for no decorations: flags hold the decorations bit and decorations are 0.
    bool asksForNoDecorations(xcb_window_t window) const {
        xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, hints, hints, 0, 5), nullptr);
        bool none = false;
        if (reply && xcb_get_property_value_length(reply) >= 12) {
            auto* values = static_cast<std::uint32_t*>(xcb_get_property_value(reply));
            none = (values[0] & 2) != 0 && values[2] == 0;
        }
        std::free(reply);
        return none;
    }

    bool hasCompositor() const {
        auto* reply = xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atom("_NET_WM_CM_S0")), nullptr);
        bool owned = reply && reply->owner != XCB_WINDOW_NONE;
        std::free(reply);
        return owned;
    }

private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
};

TEST(LauncherPanelE2ETest, TheLauncherStandsAboveOthersAtItsPlacementAndGivesTheFocusBack) {
    int argc = 1;
    char name[] = "velto";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velto");
    QApplication::setQuitOnLastWindowClosed(false);

    Observer observer;
    ASSERT_TRUE(observer.ok());

    QProcess compositor;
    // Without its client-side shadows, which it draws square behind rounded translucent corners.
    compositor.start("xcompmgr", {});
    ASSERT_TRUE(compositor.waitForStarted(5000)) << "xcompmgr did not start";
    ASSERT_TRUE(spinUntil([&] { return observer.hasCompositor(); }, 5000));

    // The window the user was typing in.
    xcb_window_t editor = observer.makeWindow(200, 120, 1040, 560, 0x3465a4);
    ASSERT_TRUE(spinUntil([&] { return observer.isViewable(editor); }, 5000));
    observer.focus(editor);
    ASSERT_TRUE(spinUntil([&] { return observer.focused() == editor; }, 5000));

    // A test application whose launch leaves a marker file.
    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    ASSERT_FALSE(dataHome.isEmpty());
    const QString marker = dataHome + QStringLiteral("/launched-marker");
    QDir().mkpath(dataHome + QStringLiteral("/applications"));
    {
        QFile entry(dataHome + QStringLiteral("/applications/velto-marker-probe.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Marker Probe\nIcon=utilities-terminal\n"
                           "Exec=/usr/bin/touch %1\n")
                .arg(marker)
                .toUtf8());
    }

    {
        VeltoApp velto;
        velto.start(app);
        spinUntil([] { return false; }, 300);

        velto.controller().show("");
        std::optional<xcb_window_t> panel;
        ASSERT_TRUE(spinUntil(
            [&] {
                panel = observer.mappedWindowOfWidth(560, editor);
                return panel.has_value();
            },
            5000))
            << "no mapped window 560 wide";
        auto geometry = observer.geometry(*panel);
        ASSERT_TRUE(geometry);
        EXPECT_EQ(geometry->x, 440);
        EXPECT_EQ(geometry->y, 198);
        EXPECT_EQ(geometry->width, 560);
        EXPECT_TRUE(observer.asksForNoDecorations(*panel));
        // Above others, on every desktop, out of the task bar and the window cycle.
        for (auto state :
             {observer.ewmh()._NET_WM_STATE_ABOVE, observer.ewmh()._NET_WM_STATE_STICKY,
              observer.ewmh()._NET_WM_STATE_SKIP_TASKBAR, observer.ewmh()._NET_WM_STATE_SKIP_PAGER}) {
            EXPECT_TRUE(observer.hasState(*panel, state)) << observer.atomName(state);
        }
        EXPECT_TRUE(spinUntil([&] { return observer.focused() == *panel; }, 3000))
            << "the panel has no focus";

        // Let the compositor draw the panel before the picture is taken.
        spinUntil([] { return false; }, 700);
        QDir().mkpath(VELTO_SCREENSHOTS);
        QString shot = QStringLiteral(VELTO_SCREENSHOTS "/launcher-panel.png");
        QFile::remove(shot);
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", shot}), 0);
        EXPECT_GT(QFileInfo(shot).size(), 0);

        // Typed into the shown panel as a keyboard would, the query lists rows and the panel grows to them.
        ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "40", "marker pro"}), 0);
        EXPECT_TRUE(spinUntil([&] { return velto.controller().query().get() == "marker pro"; }, 5000))
            << "typed text did not reach the query: " << velto.controller().query().get();
        EXPECT_TRUE(spinUntil(
            [&] {
                const auto& rows = velto.controller().results().get();
                return !rows.empty() && rows.front().item.title == "Marker Probe";
            },
            5000))
            << "the test application is not the first row";
        EXPECT_TRUE(spinUntil(
            [&] {
                auto g = observer.geometry(*panel);
                return g && g->height > 100;
            },
            3000))
            << "the panel did not grow to its rows";
        spinUntil([] { return false; }, 700);
        QString results = QStringLiteral(VELTO_SCREENSHOTS "/launcher-results.png");
        QFile::remove(results);
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", results}), 0);

        // A script failure shows its banner above the rows.
        ScriptFailureLog::shared().record("Backup Photos", "backup-photos.sh", 2,
                                          "rsync: connection unexpectedly closed (0 bytes received so far)");
        spinUntil([] { return false; }, 700);
        QString failure = QStringLiteral(VELTO_SCREENSHOTS "/launcher-failure.png");
        QFile::remove(failure);
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", failure}), 0);
        ScriptFailureLog::shared().setFailures({});

        // Return runs the first row: the test application starts and leaves its marker.
        QFile::remove(marker);
        ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
        EXPECT_TRUE(spinUntil([&] { return QFileInfo::exists(marker); }, 5000))
            << "the application did not run";
        EXPECT_TRUE(spinUntil([&] { return !observer.isViewable(*panel); }, 5000))
            << "still mapped after running";

        velto.controller().show("");
        ASSERT_TRUE(spinUntil([&] { return observer.isViewable(*panel); }, 5000));
        velto.controller().hide();
        EXPECT_TRUE(spinUntil([&] { return !observer.isViewable(*panel); }, 5000))
            << "still mapped after hide";
        EXPECT_TRUE(spinUntil([&] { return observer.focused() == editor; }, 3000))
            << "the focus did not go back to the window that had it";

        // Another application taking the keyboard dismisses the launcher.
        velto.controller().show("cal");
        ASSERT_TRUE(
            spinUntil([&] { return observer.isViewable(*panel) && observer.focused() == *panel; }, 5000));
        observer.focus(editor);
        EXPECT_TRUE(spinUntil([&] { return !observer.isViewable(*panel); }, 5000)) << "not dismissed";
        EXPECT_EQ(velto.controller().query().get(), "");
    }

    compositor.terminate();
    compositor.waitForFinished(3000);
}

} // namespace
} // namespace velto
