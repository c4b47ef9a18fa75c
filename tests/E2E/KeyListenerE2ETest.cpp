// The key listener on a real X server: the application built as the entry point builds it, with the X11
// event tap, and keys pressed through XTest as a keyboard presses them. The trigger shows and hides the
// launcher, the key combination does too without the focused window seeing it, and a glyph picked from the
// launcher is pasted into the window the user was typing in, which reads it from the clipboard; Super+Tab
// runs a switch until Super goes up.

#include "E2E/Compositor.hpp"
#include "E2E/Screenshots.hpp"
#include "E2E/VeltoTestApplication.hpp"
#include "E2E/X11Observer.hpp"
#include "UI/VeltoApp.hpp"

#include <QApplication>
#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using e2e::Observer;
using e2e::spinUntil;

// X key codes of the server's keyboard.
constexpr std::uint8_t xLeftAlt = 64;
constexpr std::uint8_t xLeftControl = 37;
constexpr std::uint8_t xLeftSuper = 133;
constexpr std::uint8_t xRightSuper = 134;
constexpr std::uint8_t xTab = 23;
constexpr std::uint8_t xSpace = 65;
constexpr std::uint8_t xE = 26;
constexpr std::uint8_t xV = 55;

// The window the user types in: it records the keys it gets and, on Control-V, pastes the clipboard's text
// as an X client does, by asking the clipboard's owner for it.
class Editor {
public:
    explicit Editor(Observer& observer) : observer_(observer), c_(observer.connection()) {
        window_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {0x3465a4, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, observer.root(), 200, 120, 1040, 560, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
        clipboard_ = observer.atom("CLIPBOARD");
        utf8_ = observer.atom("UTF8_STRING");
        property_ = observer.atom("VELTO_E2E_PASTE");
    }
    xcb_window_t window() const { return window_; }

    // Reads what the server sent; call while spinning.
    void pump() {
        while (auto* event = xcb_poll_for_event(c_)) {
            const auto type = event->response_type & 0x7f;
            if (type == XCB_KEY_PRESS) {
                auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                presses.push_back(key->detail);
                if (key->detail == xV && (key->state & XCB_MOD_MASK_CONTROL)) {
                    xcb_convert_selection(c_, window_, clipboard_, utf8_, property_, key->time);
                    xcb_flush(c_);
                }
            } else if (type == XCB_SELECTION_NOTIFY) {
                auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
                if (notify->property == property_) {
                    auto* reply = xcb_get_property_reply(
                        c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                        nullptr);
                    if (reply) {
                        pasted += std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                                              std::size_t(xcb_get_property_value_length(reply)));
                    }
                    std::free(reply);
                }
            }
            std::free(event);
        }
    }

    std::vector<std::uint8_t> presses;
    std::string pasted;

private:
    Observer& observer_;
    xcb_connection_t* c_;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = 0;
    xcb_atom_t utf8_ = 0;
    xcb_atom_t property_ = 0;
};

class Keyboard {
public:
    explicit Keyboard(Observer& observer) : c_(observer.connection()), root_(observer.root()) {}
    void press(std::uint8_t key) { fake(XCB_KEY_PRESS, key); }
    void release(std::uint8_t key) { fake(XCB_KEY_RELEASE, key); }
    void tap(std::uint8_t key) {
        press(key);
        release(key);
    }
    void chord(const std::vector<std::uint8_t>& modifiers, std::uint8_t key) {
        for (auto m : modifiers) {
            press(m);
        }
        tap(key);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
            release(*it);
        }
    }

private:
    void fake(std::uint8_t type, std::uint8_t key) {
        xcb_test_fake_input(c_, type, key, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(c_);
    }
    xcb_connection_t* c_;
    xcb_window_t root_;
};

TEST(KeyListenerE2ETest, TheTriggerTheCombinationAndAGlyphPickWorkFromAnyWindow) {
    e2e::VeltoTestApplication testApplication;
    QApplication& app = testApplication.application();

    Observer observer;
    ASSERT_TRUE(observer.ok());
    e2e::Compositor compositor;
    ASSERT_TRUE(compositor.isRunning(observer)) << "xcompmgr did not start";

    Editor editor(observer);
    ASSERT_TRUE(spinUntil([&] { return observer.isViewable(editor.window()); }, 5000));
    observer.focus(editor.window());
    ASSERT_TRUE(spinUntil([&] { return observer.focused() == editor.window(); }, 5000));
    Keyboard keyboard(observer);
    auto spin = [&](const std::function<bool()>& done, int milliseconds) {
        return spinUntil(
            [&] {
                editor.pump();
                return done();
            },
            milliseconds);
    };
    auto panelShown = [&] {
        auto panel = observer.mappedWindowOfWidth(560, editor.window());
        return panel.has_value();
    };

    {
        VeltoApp velto;
        velto.start(app);
        ASSERT_TRUE(spin([&] { return velto.controller().hotkey().isTapRunning(); }, 5000))
            << velto.controller().hotkey().lastFailure();

        // The default trigger: a tap of the right Super key, the right Command of this keyboard.
        keyboard.tap(xRightSuper);
        ASSERT_TRUE(spin(panelShown, 5000)) << "a right Super tap did not show the launcher";
        spin([] { return false; }, 700);
        e2e::saveScreen("key-listener-trigger.png");
        keyboard.tap(xRightSuper);
        EXPECT_TRUE(spin([&] { return !panelShown(); }, 5000)) << "a second tap did not hide it";
        EXPECT_TRUE(spin([&] { return observer.focused() == editor.window(); }, 3000));

        // The key combination, Alt-Space (the default Option-Space): shown and hidden, and the editor never
        // sees the Space.
        auto& settings = velto.controller().settings();
        settings.activation.set(Activation::keyCombo);
        settings.glyphCombo.set(KeyCombo(14, ModifierFlag::control | ModifierFlag::option));
        velto.controller().applySettings();
        ASSERT_TRUE(spin([&] { return velto.controller().hotkey().isTapRunning(); }, 5000));
        editor.presses.clear();
        keyboard.chord({xLeftAlt}, xSpace);
        ASSERT_TRUE(spin(panelShown, 5000)) << "Alt-Space did not show the launcher";
        keyboard.chord({xLeftAlt}, xSpace);
        EXPECT_TRUE(spin([&] { return !panelShown(); }, 5000)) << "Alt-Space did not hide it";
        EXPECT_TRUE(spin([&] { return observer.focused() == editor.window(); }, 3000));
        spin([] { return false; }, 200);
        EXPECT_EQ(std::count(editor.presses.begin(), editor.presses.end(), xSpace), 0)
            << "the combination reached the focused window";
        // A right Super tap does nothing now.
        keyboard.tap(xRightSuper);
        spin([] { return false; }, 500);
        EXPECT_FALSE(panelShown());

        // The glyph combination opens the launcher on the glyphs; the pick lands in the editor.
        keyboard.chord({xLeftControl, xLeftAlt}, xE);
        ASSERT_TRUE(spin(panelShown, 5000)) << "Control-Alt-E did not show the launcher";
        EXPECT_TRUE(spin([&] { return velto.controller().query().get() == ":"; }, 3000))
            << velto.controller().query().get();
        ASSERT_EQ(QProcess::execute("xdotool", {"type", "--delay", "40", "thumbsup"}), 0);
        ASSERT_TRUE(spin(
            [&] {
                const auto& rows = velto.controller().results().get();
                return velto.controller().query().get() == ":thumbsup" && !rows.empty() &&
                       rows.front().item.id == "glyph:👍";
            },
            5000))
            << "no thumbs-up row for " << velto.controller().query().get();
        spin([] { return false; }, 700);
        e2e::saveScreen("key-listener-glyphs.png");
        editor.presses.clear();
        ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
        EXPECT_TRUE(spin([&] { return editor.pasted == "👍"; }, 5000)) << "pasted \"" << editor.pasted << "\"";
        EXPECT_FALSE(panelShown());

        // Super+Tab is the listener's Command-Tab: a switch runs while Super is held, and neither Tab reaches
        // the editor.
        settings.replacesCommandTab.set(true);
        velto.controller().applySettings();
        ASSERT_TRUE(spin([&] { return velto.controller().hotkey().isTapRunning(); }, 5000));
        editor.presses.clear();
        auto& hotkey = velto.controller().hotkey();
        keyboard.press(xLeftSuper);
        keyboard.tap(xTab);
        EXPECT_TRUE(spin([&] { return hotkey.isCommandTabbing(); }, 3000)) << "Super+Tab began no switch";
        keyboard.tap(xTab);
        spin([] { return false; }, 100);
        EXPECT_TRUE(hotkey.isCommandTabbing());
        keyboard.release(xLeftSuper);
        EXPECT_TRUE(spin([&] { return !hotkey.isCommandTabbing(); }, 3000))
            << "releasing Super ended no switch";
        spin([] { return false; }, 200);
        EXPECT_EQ(editor.presses, (std::vector<std::uint8_t>{xLeftSuper}))
            << "the switch's keys reached the editor";
    }
}

} // namespace
} // namespace velto
