#pragma once
// The event tap on the keyboards' input devices, for X11 and Wayland alike: each keyboard is grabbed, so
// the desktop sees its keys only as this tap writes them again to a virtual keyboard. Every key change is
// handed to the listener on the main thread in the order it came; what it lets through is written (with the
// Hyper modifiers pressed around it where it asks for them), what it swallows is not, and a key's release
// follows the fate of its press, so no key is ever left down. Keyboards plugged in later are grabbed too.
// Because the keyboards are dead to the desktop while nobody writes their keys, a stalled main loop must
// not freeze them: when a key change has waited too long, the reader's thread lets the waiting keys
// through, releases every grab and tells the listener its tap was disabled by a time-out; re-enabling the
// tap grabs again. The tap also keeps the Caps Lock remap: while it is on, Caps Lock arrives (and is
// written) as F18. Made on the main thread and owned by the platform; the reader calls in on its own thread.

#include "Base/Executor.hpp"
#include "Platform/EventTap.hpp"
#include "Platform/Linux/InputDeviceReader.hpp"
#include "Platform/Linux/VirtualKeyboard.hpp"
#include "Platform/Logging.hpp"

#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace velto {

class InputDeviceTap final : public EventTap, private InputDeviceReader::Sink {
public:
    // Longer than any pause the main loop takes in normal work, short enough that a hung one is noticed
    // before the user gives up on the keyboard.
    static constexpr Nanoseconds stallLimit = seconds(1);
    static constexpr const char* unreadable = "Velto could not read the keyboards.";

    // On this machine's keyboards and /dev/uinput; none outside a session on a seat, or unless this user
    // may read the one and write the other.
    static std::unique_ptr<InputDeviceTap> forThisMachine(Executor& mainThread, Logging& logging);
    InputDeviceTap(Executor& mainThread, Logging& logging, std::unique_ptr<InputDeviceReader> reader,
                   std::unique_ptr<VirtualKeyboard> keyboard);
    ~InputDeviceTap() override;
    InputDeviceTap(const InputDeviceTap&) = delete;
    InputDeviceTap& operator=(const InputDeviceTap&) = delete;

    std::unique_ptr<EventTapHandle> create(std::function<TapDecision(const TapEvent&)> callback,
                                           std::string* failureReason) override;
    std::uint64_t currentModifierFlags() const override;
    // A Caps Lock press the listener swallowed never reached the desktop's lock, so there is nothing to undo.
    void unlockCapsLock() override {}

    // Turns the desktop's Caps Lock on or off with a press of the virtual keyboard's Caps Lock; false while
    // the desktop has not yet lit or darkened the lock's light on it, so its state is unknown. Main thread.
    bool setCapsLockState(bool on);

    // Whether Caps Lock sends F18. Main thread.
    void setCapsLockRemapped(bool remapped);
    bool isCapsLockRemapped() const;

private:
    class Handle;
    struct Device {
        std::string name;
        bool pointer = false;
        bool grabbed = false;
        bool refused = false;
        // The keys pressed since the grab and not yet released.
        std::bitset<KEY_CNT> down;
    };
    struct Pending {
        InputDeviceId device = 0;
        bool pointer = false; // a button press, seen on its way to the desktop
        std::uint16_t code = 0;
        int value = 0;
        std::int64_t at = 0;
    };
    // One key change as the listener sees it, and what it becomes on the virtual keyboard.
    struct Step {
        std::uint16_t output = 0;
        std::optional<TapEvent> event;
    };

    void deviceAdded(InputDeviceId device, InputDeviceKind kind, const std::string& name) override;
    void deviceRemoved(InputDeviceId device) override;
    void deviceEvent(InputDeviceId device, const input_event& event) override;
    void tick() override;

    void drain();
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void remove();

    // The rest run with the mutex held.
    void enqueue(InputDeviceId device, std::uint16_t code, int value, bool pointer = false);
    void tryGrab(InputDeviceId id, Device& device);
    void disable();
    Step translate(const Pending& pending);
    void apply(const Pending& pending, const Step& step, const TapDecision& decision);
    void passThrough(const Pending& pending);
    void write(std::uint16_t code, int value);
    void holdHyperModifiers(std::optional<std::uint64_t> rewrittenFlags);
    void releaseHyperModifiers();
    void releaseAll();
    std::uint64_t flags(const std::bitset<KEY_CNT>& down) const;
    std::uint16_t outputCode(std::uint16_t code) const;

    Executor& mainThread_;
    Logging& logging_;
    std::unique_ptr<InputDeviceReader> reader_;
    std::unique_ptr<VirtualKeyboard> keyboard_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Main thread only.
    std::function<TapDecision(const TapEvent&)> callback_;
    bool installed_ = false;

    mutable std::mutex mutex_;
    bool enabled_ = false;
    bool remapped_ = false;
    bool drainPosted_ = false;
    bool capsLockOn_ = false;
    // Raised whenever the waiting keys were let through without the listener, so its late answers are void.
    std::uint64_t generation_ = 0;
    std::map<InputDeviceId, Device> devices_;
    std::deque<Pending> queue_;
    std::optional<Pending> inFlight_;
    std::bitset<KEY_CNT> written_;   // down on the virtual keyboard
    std::bitset<KEY_CNT> hyper_;     // of those, the modifiers pressed for the Hyper key
    std::bitset<KEY_CNT> swallowed_; // pressed, and the press swallowed
    std::bitset<KEY_CNT> decided_;   // modifiers down, as far as the listener has seen
    std::bitset<KEY_CNT> live_;      // keys down on every keyboard right now
};

} // namespace velto
