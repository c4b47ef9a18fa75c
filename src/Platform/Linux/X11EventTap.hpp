#pragma once
// The event tap on an X server, which needs no rights beyond the display. XInput 2 raw key and button
// events on the root window show every press and the modifiers, but only as the applications get them too;
// so what the listener swallows (its key combinations, Caps Lock or the Hyper key, Command-Tab and the keys
// of a switch) is taken beforehand with key grabs, and a key a switch took that the listener lets through
// is replayed through XTest. XKB gives the Caps Lock lock and the key map. Super is Command, Alt is Option;
// right-hand modifiers keep their device bits; key codes are the program's own. Main thread; owned by the
// platform, which outlives the handles it gives.

#include "Platform/EventTap.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velto {

class X11EventTap final : public EventTap {
public:
    // What a key combination held by another X client is said to belong to: X does not say which.
    static constexpr const char* anotherApplication = "another application";

    // None without an X server offering XInput 2.2, XKB and XTest, and in a Wayland session, whose X server
    // sees only the keys of the applications running through it.
    static std::unique_ptr<X11EventTap> connect();
    ~X11EventTap() override;
    X11EventTap(const X11EventTap&) = delete;
    X11EventTap& operator=(const X11EventTap&) = delete;

    std::unique_ptr<EventTapHandle> create(std::function<TapDecision(const TapEvent&)> callback,
                                           std::string* failureReason) override;
    std::uint64_t currentModifierFlags() const override;
    void unlockCapsLock() override;
    void setSwallowedKeys(const TapSwallowedKeys& keys) override;
    // Velto's own grabs are no one else's; any other combination is tried with a grab of its own, which the
    // server refuses when another client holds it.
    std::optional<std::string> shortcutOwner(std::uint16_t keyCode, std::uint64_t modifiers) override;

private:
    struct Impl;
    class Handle;
    explicit X11EventTap(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace velto
