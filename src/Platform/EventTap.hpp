#pragma once
// The system-wide event listener: sees every key and modifier change (and mouse-downs) before applications
// do, and may swallow or rewrite them. The callback runs on the main thread and must answer at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
};

} // namespace velto
