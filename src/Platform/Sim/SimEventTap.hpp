#pragma once
// The simulated event tap: the test sends events through the installed tap. Test thread only.

#include "Platform/EventTap.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velto {

class SimEventTap final : public EventTap {
public:
    std::unique_ptr<EventTapHandle> create(std::function<TapDecision(const TapEvent&)> callback,
                                           std::string* failureReason) override;
    std::uint64_t currentModifierFlags() const override { return modifierFlags; }
    void unlockCapsLock() override { ++capsLockUnlockCount; }
    void setSwallowedKeys(const TapSwallowedKeys& keys) override { swallowedKeys = keys; }
    bool usesSymbolicHotKeys() const override { return symbolicHotKeys; }
    std::optional<std::string> shortcutOwner(std::uint16_t keyCode, std::uint64_t modifiers) override {
        return shortcutOwners(keyCode, modifiers);
    }

    // Sends an event through the installed tap; none when no tap is installed or it is disabled.
    std::optional<TapDecision> send(const TapEvent& event);
    bool isInstalled() const;
    bool isEnabled() const;
    // Disables the tap as the system does, and tells the callback.
    void disableByTimeout();
    void disableByUserInput();
    // Disables the tap without telling the callback, as a tap found dead later.
    void disableSilently();

    std::optional<std::string> refusal; // when set, create fails with this reason
    std::uint64_t modifierFlags = 0;
    int createCount = 0;
    int capsLockUnlockCount = 0;
    // When set, re-enabling after a disabled notice does not take.
    bool refusesReenable = false;
    // What the listener last said it will swallow.
    TapSwallowedKeys swallowedKeys;
    // The simulated desktop keeps its shortcuts in symbolic hot keys unless a test makes it one that does
    // not, which then tells the owners itself.
    bool symbolicHotKeys = true;
    std::function<std::optional<std::string>(std::uint16_t, std::uint64_t)> shortcutOwners =
        [](std::uint16_t, std::uint64_t) { return std::optional<std::string>(); };

private:
    struct State {
        std::function<TapDecision(const TapEvent&)> callback;
        bool enabled = true;
        bool installed = true;
    };
    class Handle;
    void disable(TapEventType notice);
    std::shared_ptr<State> state_;
};

} // namespace velto
