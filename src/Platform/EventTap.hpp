#pragma once
// The system-wide event listener: sees every key and modifier change (and mouse-downs) before applications
// do, and may swallow or rewrite them. The callback runs on the main thread and must answer at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {

enum class TapEventType : std::uint32_t {
    leftMouseDown = 1,
    rightMouseDown = 3,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

struct TapEvent {
    TapEventType type = TapEventType::keyDown;
    std::uint16_t keyCode = 0;
    bool isAutorepeat = false;
    std::uint64_t flags = 0; // the program's modifier flags, device-dependent bits included
    // The characters of the key ignoring modifiers, lower-cased; none when unknown.
    std::optional<std::string> charactersIgnoringModifiers;
    // Steady time of the event, nanoseconds (Executor::now's clock).
    std::int64_t timestamp = 0;
};

// What the callback decides: pass the event on (possibly with rewritten flags) or swallow it.
struct TapDecision {
    bool swallow = false;
    std::optional<std::uint64_t> rewrittenFlags;
};

// Device-dependent modifier bits.
namespace DeviceModifier {
constexpr std::uint64_t rightCommand = 0x10;
constexpr std::uint64_t rightOption = 0x40;
constexpr std::uint64_t rightControl = 0x2000;
} // namespace DeviceModifier

// A key press the listener swallows: the key with exactly these standard modifiers, or with any modifiers.
struct TapKeyGrab {
    std::uint16_t keyCode = 0;
    std::optional<std::uint64_t> modifiers; // none: whatever is held
    bool operator==(const TapKeyGrab&) const = default;
};

// Everything the listener will swallow while its configuration holds.
struct TapSwallowedKeys {
    std::vector<TapKeyGrab> keys;
    // Command-Tab and Command-Shift-Tab begin a switch that takes every key until Command is released.
    bool commandTabSwitch = false;
    bool operator==(const TapSwallowedKeys&) const = default;
};

class EventTapHandle {
public:
    virtual ~EventTapHandle() = default; // removes the tap
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

class EventTap {
public:
    virtual ~EventTap() = default;
    // Installs the listener; none (with the reason) when the system refuses it.
    virtual std::unique_ptr<EventTapHandle> create(std::function<TapDecision(const TapEvent&)> callback,
                                                   std::string* failureReason) = 0;
    // The modifier flags held down right now, across all keyboards.
    virtual std::uint64_t currentModifierFlags() const = 0;
    // Switches the Caps Lock lock back off; failures leave it on, silently.
    virtual void unlockCapsLock() = 0;

    // What the listener will swallow, told before each tap is created. A backend that sees events only after
    // the applications got them takes these keys for itself beforehand; one that can drop any event ignores
    // this.
    virtual void setSwallowedKeys(const TapSwallowedKeys&) {}

    // Whether this desktop keeps its own shortcuts in the system's symbolic hot keys, which the key
    // combinations read themselves; otherwise shortcutOwner answers.
    virtual bool usesSymbolicHotKeys() const { return false; }
    // The program that holds this combination for itself, as far as the desktop tells; none when no other
    // program does or when the owner cannot be known.
    virtual std::optional<std::string> shortcutOwner(std::uint16_t keyCode, std::uint64_t modifiers) {
        (void)keyCode;
        (void)modifiers;
        return std::nullopt;
    }
};

} // namespace velto
