#include "Platform/Linux/InputDeviceTap.hpp"

#include "Platform/KeyEvents.hpp"
#include "Platform/KeyboardLayout.hpp"
#include "Platform/Linux/EvdevKeyCodes.hpp"
#include "Platform/Linux/InputDeviceAccess.hpp"
#include "Platform/Linux/LibevdevReader.hpp"
#include "Platform/Linux/LinuxApplication.hpp"
#include "Platform/Linux/UinputKeyboard.hpp"

#include <fmt/format.h>

#include <cstdlib>

namespace velto {

namespace {

constexpr const char* logCategory = "hotkey";

constexpr std::uint16_t modifierKeys[] = {KEY_LEFTSHIFT, KEY_RIGHTSHIFT, KEY_LEFTCTRL, KEY_RIGHTCTRL,
                                          KEY_LEFTALT,   KEY_RIGHTALT,   KEY_LEFTMETA, KEY_RIGHTMETA};

// The Hyper key's modifiers, each with the key that presses it and the other key of its family.
struct HyperModifier {
    std::uint64_t family;
    std::uint16_t key;
    std::uint16_t otherKey;
};
constexpr HyperModifier hyperModifiers[] = {
    {ModifierFlag::control, KEY_LEFTCTRL, KEY_RIGHTCTRL},
    {ModifierFlag::option, KEY_LEFTALT, KEY_RIGHTALT},
    {ModifierFlag::shift, KEY_LEFTSHIFT, KEY_RIGHTSHIFT},
    {ModifierFlag::command, KEY_LEFTMETA, KEY_RIGHTMETA},
};

} // namespace

class InputDeviceTap::Handle final : public EventTapHandle {
public:
    explicit Handle(InputDeviceTap& tap) : tap_(tap) {}
    ~Handle() override { tap_.remove(); }
    void setEnabled(bool enabled) override { tap_.setEnabled(enabled); }
    bool isEnabled() const override { return tap_.isEnabled(); }

private:
    InputDeviceTap& tap_;
};

std::unique_ptr<InputDeviceTap> InputDeviceTap::forThisMachine(Executor& mainThread, Logging& logging) {
    // The keyboards belong to the seat in front of the machine: a session on none (over ssh, a private X
    // server) must not take them from whoever sits there.
    const char* seat = std::getenv("XDG_SEAT");
    if (!seat || !*seat) {
        return nullptr;
    }
    if (!InputDeviceAccess::mayReadDevices() || !InputDeviceAccess::mayWriteUinput()) {
        return nullptr;
    }
    auto keyboard = UinputKeyboard::create();
    if (!keyboard) {
        return nullptr;
    }
    return std::make_unique<InputDeviceTap>(mainThread, logging,
                                            std::make_unique<LibevdevReader>(UinputKeyboard::deviceName),
                                            std::move(keyboard));
}

InputDeviceTap::InputDeviceTap(Executor& mainThread, Logging& logging,
                               std::unique_ptr<InputDeviceReader> reader,
                               std::unique_ptr<VirtualKeyboard> keyboard)
    : mainThread_(mainThread), logging_(logging), reader_(std::move(reader)), keyboard_(std::move(keyboard)) {
}

InputDeviceTap::~InputDeviceTap() {
    *alive_ = false;
    if (installed_) {
        remove();
    }
}

std::unique_ptr<EventTapHandle> InputDeviceTap::create(std::function<TapDecision(const TapEvent&)> callback,
                                                       std::string* failureReason) {
    if (installed_) {
        remove();
    }
    callback_ = std::move(callback);
    {
        std::lock_guard lock(mutex_);
        enabled_ = true;
    }
    if (!reader_->start(*this)) {
        std::lock_guard lock(mutex_);
        enabled_ = false;
        callback_ = {};
        if (failureReason) {
            *failureReason = unreadable;
        }
        return nullptr;
    }
    installed_ = true;
    return std::make_unique<Handle>(*this);
}

void InputDeviceTap::remove() {
    {
        std::lock_guard lock(mutex_);
        disable();
        devices_.clear();
    }
    // Unlocked: the reader's thread may be waiting for the lock until it stops.
    reader_->stop();
    {
        std::lock_guard lock(mutex_);
        devices_.clear(); // any plugged in while it stopped
    }
    installed_ = false;
    callback_ = {};
}

void InputDeviceTap::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    if (!enabled) {
        disable();
        return;
    }
    if (enabled_ || !installed_) {
        return;
    }
    enabled_ = true;
    for (auto& [id, device] : devices_) {
        tryGrab(id, device);
    }
}

bool InputDeviceTap::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void InputDeviceTap::setCapsLockRemapped(bool remapped) {
    std::lock_guard lock(mutex_);
    remapped_ = remapped;
}

bool InputDeviceTap::setCapsLockState(bool on) {
    std::lock_guard lock(mutex_);
    auto lit = keyboard_->capsLockLight();
    if (!lit || written_[KEY_CAPSLOCK]) {
        return false;
    }
    if (*lit != on) {
        keyboard_->writeKey(KEY_CAPSLOCK, 1);
        keyboard_->writeKey(KEY_CAPSLOCK, 0);
    }
    capsLockOn_ = on;
    return true;
}

bool InputDeviceTap::isCapsLockRemapped() const {
    std::lock_guard lock(mutex_);
    return remapped_;
}

std::uint64_t InputDeviceTap::currentModifierFlags() const {
    std::lock_guard lock(mutex_);
    return flags(live_);
}

std::uint64_t InputDeviceTap::flags(const std::bitset<KEY_CNT>& down) const {
    std::uint64_t result = capsLockOn_ ? ModifierFlag::capsLock : 0;
    for (auto key : modifierKeys) {
        if (down[key]) {
            result |= EvdevKeyCodes::modifierFlags(key);
        }
    }
    return result;
}

std::uint16_t InputDeviceTap::outputCode(std::uint16_t code) const {
    return remapped_ && code == KEY_CAPSLOCK ? KEY_F18 : code;
}

void InputDeviceTap::deviceAdded(InputDeviceId id, InputDeviceKind kind, const std::string& name) {
    std::lock_guard lock(mutex_);
    auto& device = devices_[id];
    device.name = name;
    device.pointer = kind == InputDeviceKind::pointer;
    logging_.log(LinuxApplication::identifier, logCategory, LogLevel::info,
                 (device.pointer ? "Watching pointer " : "Listening to keyboard ") + name);
    if (enabled_ && !device.pointer) {
        tryGrab(id, device);
    }
}

void InputDeviceTap::deviceRemoved(InputDeviceId id) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    if (it == devices_.end()) {
        return;
    }
    // A key held on a keyboard that went away is released as if the keyboard had said so, so that neither
    // the desktop nor the listener keeps it down.
    if (it->second.grabbed && enabled_) {
        for (std::uint16_t code = 0; code < KEY_CNT; ++code) {
            if (it->second.down[code]) {
                live_.reset(code);
                enqueue(id, code, 0);
            }
        }
    }
    devices_.erase(it);
}

void InputDeviceTap::deviceEvent(InputDeviceId id, const input_event& event) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    if (it == devices_.end()) {
        return;
    }
    Device& device = it->second;
    const bool isKey = event.type == EV_KEY && event.code < KEY_CNT;
    if (device.pointer) {
        // The desktop has the click already; the listener hears of it, so that a modifier held for a click
        // is not a tap.
        if (enabled_ && isKey && event.value == 1 && (event.code == BTN_LEFT || event.code == BTN_RIGHT)) {
            enqueue(id, event.code, 1, true);
        }
        return;
    }
    if (isKey && event.value != 2) {
        live_[event.code] = event.value != 0;
    }
    if (!device.grabbed) {
        // A keyboard is taken only between presses: one grabbed with a key down would keep that key down
        // on the desktop, which never sees its release.
        if (enabled_ && event.type == EV_SYN && event.code == SYN_REPORT) {
            tryGrab(id, device);
        }
        return;
    }
    if (!isKey || !enabled_) {
        return;
    }
    if (event.value == 1) {
        device.down.set(event.code);
    } else if (event.value == 0) {
        device.down.reset(event.code);
    }
    enqueue(id, event.code, event.value);
}

void InputDeviceTap::enqueue(InputDeviceId id, std::uint16_t code, int value, bool pointer) {
    queue_.push_back({id, pointer, code, value, mainThread_.now()});
    if (drainPosted_) {
        return;
    }
    drainPosted_ = true;
    mainThread_.post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) {
            drain();
        }
    });
}

void InputDeviceTap::tryGrab(InputDeviceId id, Device& device) {
    if (device.grabbed || device.refused || reader_->hasKeysDown(id)) {
        return;
    }
    if (!reader_->grab(id, true)) {
        device.refused = true;
        logging_.log(LinuxApplication::identifier, logCategory, LogLevel::error,
                     "Keyboard " + device.name + " is taken by another program; its keys pass unseen");
        return;
    }
    device.grabbed = true;
    device.down.reset();
}

void InputDeviceTap::disable() {
    enabled_ = false;
    for (auto& [id, device] : devices_) {
        if (device.grabbed) {
            reader_->grab(id, false);
        }
        device.grabbed = false;
        device.refused = false;
        device.down.reset();
    }
    queue_.clear();
    inFlight_.reset();
    ++generation_;
    releaseAll();
}

void InputDeviceTap::drain() {
    for (;;) {
        Pending pending;
        Step step;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                drainPosted_ = false;
                return;
            }
            pending = queue_.front();
            queue_.pop_front();
            inFlight_ = pending;
            generation = generation_;
            step = translate(pending);
        }
        // Unlocked: the listener may re-enable the tap from inside its decision.
        TapDecision decision;
        if (step.event && callback_) {
            decision = callback_(*step.event);
        }
        std::lock_guard lock(mutex_);
        if (generation != generation_) {
            continue; // let through by the watchdog meanwhile
        }
        inFlight_.reset();
        apply(pending, step, decision);
    }
}

InputDeviceTap::Step InputDeviceTap::translate(const Pending& pending) {
    Step step;
    if (pending.pointer) {
        TapEvent click;
        click.type = pending.code == BTN_RIGHT ? TapEventType::rightMouseDown : TapEventType::leftMouseDown;
        click.flags = flags(decided_);
        click.timestamp = pending.at;
        step.event = click;
        return step;
    }
    step.output = outputCode(pending.code);
    const std::uint16_t code = step.output;
    if (EvdevKeyCodes::isModifier(code)) {
        if (pending.value == 2) {
            return step; // the desktop repeats keys itself; a held modifier is no news
        }
        decided_[code] = pending.value == 1;
    } else if (code == KEY_CAPSLOCK && pending.value != 1) {
        return step; // the lock changes on the press alone
    }
    auto virtualCode = EvdevKeyCodes::virtualKeyCode(code);
    TapEvent event;
    event.keyCode =
        virtualCode ? *virtualCode : static_cast<std::uint16_t>(EvdevKeyCodes::unnamedKeyBase + code);
    event.flags = flags(decided_);
    event.timestamp = pending.at;
    if (EvdevKeyCodes::isModifier(code) || code == KEY_CAPSLOCK) {
        event.type = TapEventType::flagsChanged;
        if (code == KEY_CAPSLOCK) {
            // The flags after the change, as the press would leave the lock.
            event.flags ^= ModifierFlag::capsLock;
        }
    } else {
        event.type = pending.value == 0 ? TapEventType::keyUp : TapEventType::keyDown;
        event.isAutorepeat = pending.value == 2;
        if (virtualCode) {
            event.charactersIgnoringModifiers = KeyboardLayout::usCharacters(*virtualCode);
        }
    }
    step.event = event;
    return step;
}

void InputDeviceTap::apply(const Pending& pending, const Step& step, const TapDecision& decision) {
    if (pending.pointer) {
        return;
    }
    const std::uint16_t code = step.output;
    switch (pending.value) {
    case 1:
        swallowed_[code] = decision.swallow;
        if (decision.swallow) {
            return;
        }
        if (code == KEY_CAPSLOCK) {
            capsLockOn_ = !capsLockOn_;
        }
        if (written_[code]) {
            hyper_.reset(code); // a modifier the Hyper key held is now the user's own
            return;
        }
        if (!EvdevKeyCodes::isModifier(code)) {
            holdHyperModifiers(decision.rewrittenFlags);
        }
        write(code, 1);
        return;
    case 2:
        if (swallowed_[code] || decision.swallow || !written_[code]) {
            return;
        }
        holdHyperModifiers(decision.rewrittenFlags);
        write(code, 2);
        return;
    default:
        // The release follows the press, whatever the listener says of it now.
        if (swallowed_[code]) {
            swallowed_.reset(code);
        } else if (written_[code]) {
            write(code, 0);
        }
        if (remapped_ && pending.code == KEY_CAPSLOCK) {
            releaseHyperModifiers();
        }
        return;
    }
}

void InputDeviceTap::holdHyperModifiers(std::optional<std::uint64_t> rewrittenFlags) {
    const std::uint64_t wanted = rewrittenFlags ? *rewrittenFlags : 0;
    for (const auto& modifier : hyperModifiers) {
        if (wanted & modifier.family) {
            if (!written_[modifier.key] && !written_[modifier.otherKey]) {
                write(modifier.key, 1);
                hyper_.set(modifier.key);
            }
        } else if (hyper_[modifier.key]) {
            write(modifier.key, 0);
            hyper_.reset(modifier.key);
        }
    }
}

void InputDeviceTap::releaseHyperModifiers() {
    holdHyperModifiers(std::nullopt);
}

void InputDeviceTap::write(std::uint16_t code, int value) {
    keyboard_->writeKey(code, value);
    if (value == 1) {
        written_.set(code);
    } else if (value == 0) {
        written_.reset(code);
    }
}

void InputDeviceTap::releaseAll() {
    for (std::uint16_t code = 0; code < KEY_CNT; ++code) {
        if (written_[code]) {
            write(code, 0);
        }
    }
    hyper_.reset();
    swallowed_.reset();
    decided_.reset();
}

void InputDeviceTap::passThrough(const Pending& pending) {
    if (pending.pointer) {
        return;
    }
    const std::uint16_t code = outputCode(pending.code);
    if (swallowed_[code]) {
        return; // its press never reached the desktop
    }
    if (pending.value == 1 && !written_[code]) {
        write(code, 1);
    } else if (pending.value == 0 && written_[code]) {
        write(code, 0);
    }
}

void InputDeviceTap::tick() {
    std::lock_guard lock(mutex_);
    if (!enabled_) {
        return;
    }
    std::optional<std::int64_t> oldest;
    if (inFlight_) {
        oldest = inFlight_->at;
    } else if (!queue_.empty()) {
        oldest = queue_.front().at;
    }
    const std::int64_t waited = oldest ? mainThread_.now() - *oldest : 0;
    if (!oldest || waited < stallLimit.count()) {
        return;
    }
    logging_.log(
        LinuxApplication::identifier, logCategory, LogLevel::error,
        fmt::format("Keys waited {} ms for the main loop; releasing the keyboards", waited / 1'000'000));
    // What the user typed meanwhile still arrives, and nothing stays down once the keyboards are free.
    if (inFlight_) {
        passThrough(*inFlight_);
    }
    for (const auto& pending : queue_) {
        passThrough(pending);
    }
    disable();
    mainThread_.post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired() || !callback_) {
            return;
        }
        TapEvent notice;
        notice.type = TapEventType::tapDisabledByTimeout;
        notice.timestamp = mainThread_.now();
        callback_(notice);
    });
}

} // namespace velto
