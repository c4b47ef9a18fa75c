#include "Platform/Linux/X11EventTap.hpp"

#include "Platform/KeyEvents.hpp"
#include "Platform/Linux/EvdevKeyCodes.hpp"
#include "Platform/Linux/WaylandSession.hpp"
#include "Platform/Linux/X11Keymap.hpp"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "Platform/Linux/XcbXkb.hpp"
#include <linux/input-event-codes.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

namespace velto {

namespace {

constexpr std::uint16_t unknownKey = 0xffff;
constexpr std::uint16_t tabKey = 48;
constexpr std::uint16_t capsLockKey = 57;
constexpr std::uint8_t badAccess = 10;

struct ModifierKey {
    std::uint16_t keyCode;
    std::uint64_t flags;
};

// The modifier keys by virtual key code, with the flags a held one sets.
constexpr ModifierKey modifierKeys[] = {
    {54, ModifierFlag::command | DeviceModifier::rightCommand},
    {55, ModifierFlag::command},
    {56, ModifierFlag::shift},
    {60, ModifierFlag::shift},
    {58, ModifierFlag::option},
    {61, ModifierFlag::option | DeviceModifier::rightOption},
    {59, ModifierFlag::control},
    {62, ModifierFlag::control | DeviceModifier::rightControl},
};

const ModifierKey* modifierKey(std::uint16_t keyCode) {
    for (const auto& key : modifierKeys) {
        if (key.keyCode == keyCode) {
            return &key;
        }
    }
    return nullptr;
}

std::int64_t steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool hasExtension(xcb_connection_t* c, xcb_extension_t* extension) {
    const auto* data = xcb_get_extension_data(c, extension);
    return data && data->present;
}

} // namespace

struct X11EventTap::Impl {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    std::uint8_t inputOpcode = 0;
    std::unique_ptr<X11Keymap> keymap;
    std::unique_ptr<QSocketNotifier> notifier;
    // Replies read off the socket may have brought events with them, which the notifier will not announce.
    QTimer drainSoon;

    // The real modifiers behind the program's, as the server's modifier map places them.
    std::uint16_t altMask = XCB_MOD_MASK_1;
    std::uint16_t superMask = XCB_MOD_MASK_4;
    std::uint16_t numLockMask = XCB_MOD_MASK_2;

    TapSwallowedKeys wanted;
    struct Grab {
        xcb_keycode_t key;
        std::uint16_t modifiers;
    };
    std::vector<Grab> grabs;
    std::vector<TapKeyGrab> refused;

    std::function<TapDecision(const TapEvent&)> callback;
    bool installed = false;
    bool enabled = false;
    std::bitset<256> down;
    std::uint64_t heldModifiers = 0;
    std::vector<std::uint16_t> heldModifierKeys;
    bool capsLocked = false;
    bool holdingKeyboard = false;
    std::array<int, 256> pendingReplays{};
    struct {
        xcb_keycode_t key = 0;
        xcb_timestamp_t time = 0;
        bool press = false;
    } lastRaw;

    ~Impl() {
        notifier.reset();
        keymap.reset();
        if (c) {
            xcb_disconnect(c);
        }
    }

    bool broken() const { return xcb_connection_has_error(c) != 0; }

    void readModifierMap() {
        auto* reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
        if (!reply) {
            return;
        }
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        auto maskOf = [&](std::uint16_t inputCode, std::uint16_t fallback) {
            const auto wantedCode = xcb_keycode_t(inputCode + EvdevKeyCodes::xKeyCodeOffset);
            for (int modifier = 0; modifier < 8; ++modifier) {
                for (int i = 0; i < perModifier; ++i) {
                    if (codes[modifier * perModifier + i] == wantedCode) {
                        return std::uint16_t(1u << modifier);
                    }
                }
            }
            return fallback;
        };
        altMask = maskOf(KEY_LEFTALT, XCB_MOD_MASK_1);
        superMask = maskOf(KEY_LEFTMETA, XCB_MOD_MASK_4);
        numLockMask = maskOf(KEY_NUMLOCK, XCB_MOD_MASK_2);
        std::free(reply);
    }

    std::uint16_t xModifiers(std::uint64_t flags) const {
        std::uint16_t mask = 0;
        if (flags & ModifierFlag::shift) {
            mask |= XCB_MOD_MASK_SHIFT;
        }
        if (flags & ModifierFlag::control) {
            mask |= XCB_MOD_MASK_CONTROL;
        }
        if (flags & ModifierFlag::option) {
            mask |= altMask;
        }
        if (flags & ModifierFlag::command) {
            mask |= superMask;
        }
        return mask;
    }

    // A grab names the exact modifier state, so Caps Lock and Num Lock, which change nothing for the
    // combination, need grabs of their own.
    std::vector<std::uint16_t> variants(const TapKeyGrab& key) const {
        if (!key.modifiers) {
            return {XCB_MOD_MASK_ANY};
        }
        const std::uint16_t base = xModifiers(*key.modifiers);
        const std::uint16_t lock = XCB_MOD_MASK_LOCK;
        return {base, std::uint16_t(base | lock), std::uint16_t(base | numLockMask),
                std::uint16_t(base | lock | numLockMask)};
    }

    static std::vector<xcb_keycode_t> xKeyCodes(std::uint16_t keyCode) {
        std::vector<xcb_keycode_t> codes;
        for (auto input : EvdevKeyCodes::inputCodes(keyCode)) {
            const int code = input + EvdevKeyCodes::xKeyCodeOffset;
            if (code <= 255) {
                codes.push_back(xcb_keycode_t(code));
            }
        }
        return codes;
    }

    enum class GrabResult { granted, heldByAnother, failed };
    GrabResult grabKey(xcb_keycode_t key, std::uint16_t modifiers) {
        auto cookie =
            xcb_grab_key_checked(c, 1, root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(c, cookie);
        if (!error) {
            return GrabResult::granted;
        }
        const bool taken = error->error_code == badAccess;
        std::free(error);
        return taken ? GrabResult::heldByAnother : GrabResult::failed;
    }

    void ungrabAll() {
        for (const auto& grab : grabs) {
            xcb_ungrab_key(c, grab.key, root, grab.modifiers);
        }
        grabs.clear();
        refused.clear();
        sync();
    }

    // Waits until the server has handled every request sent, so what follows meets the grabs as they now are.
    void sync() {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        drainSoon.start();
    }

    void applyGrabs() {
        ungrabAll();
        for (const auto& key : wanted.keys) {
            bool heldElsewhere = false;
            for (auto code : xKeyCodes(key.keyCode)) {
                for (auto modifiers : variants(key)) {
                    switch (grabKey(code, modifiers)) {
                    case GrabResult::granted:
                        grabs.push_back({code, modifiers});
                        break;
                    case GrabResult::heldByAnother:
                        heldElsewhere = true;
                        break;
                    case GrabResult::failed:
                        break;
                    }
                }
            }
            if (heldElsewhere) {
                refused.push_back(key);
            }
        }
        drainSoon.start();
    }

    void selectRawEvents(bool on) {
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t mask;
        } selection{};
        selection.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
        selection.head.mask_len = 1;
        selection.mask = on ? XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS |
                                  XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                                  XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS
                            : 0;
        xcb_input_xi_select_events(c, root, 1, &selection.head);
        // The tap is in place once this returns: a key pressed next is seen.
        sync();
    }

    std::uint64_t flags() const { return heldModifiers | (capsLocked ? ModifierFlag::capsLock : 0); }

    void recomputeModifiers() {
        heldModifiers = 0;
        for (auto keyCode : heldModifierKeys) {
            heldModifiers |= modifierKey(keyCode)->flags;
        }
    }

    TapDecision deliver(const TapEvent& event) {
        if (!installed || !enabled || !callback) {
            return {};
        }
        // A copy: the callback may remove the tap it came through.
        auto handler = callback;
        return handler(event);
    }

    void deliverFlagsChanged(std::uint16_t keyCode) {
        TapEvent event;
        event.type = TapEventType::flagsChanged;
        event.keyCode = keyCode;
        event.flags = flags();
        event.timestamp = steadyNow();
        deliver(event);
    }

    void holdKeyboard() {
        auto* reply = xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        holdingKeyboard = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        drainSoon.start();
    }

    void releaseKeyboard() {
        if (!holdingKeyboard) {
            return;
        }
        holdingKeyboard = false;
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        sync();
    }

    // The key went to Velto's keyboard grab though the listener lets it through: it goes on to the focused
    // window once the grab is gone.
    void replay(xcb_keycode_t key) {
        ++pendingReplays[key];
        xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
    }

    void onRawKey(xcb_keycode_t key, bool press, bool repeatFlag) {
        if (press && pendingReplays[key] > 0) {
            --pendingReplays[key];
            return;
        }
        const auto keyCode = EvdevKeyCodes::virtualKeyCode(std::uint16_t(key - EvdevKeyCodes::xKeyCodeOffset))
                                 .value_or(unknownKey);
        const bool repeat = press && (repeatFlag || down[key]);
        down[key] = press;
        if (modifierKey(keyCode)) {
            if (repeat) {
                return;
            }
            auto found = std::find(heldModifierKeys.begin(), heldModifierKeys.end(), keyCode);
            if (press && found == heldModifierKeys.end()) {
                heldModifierKeys.push_back(keyCode);
            } else if (!press && found != heldModifierKeys.end()) {
                heldModifierKeys.erase(found);
            }
            recomputeModifiers();
            deliverFlagsChanged(keyCode);
            if (!(flags() & ModifierFlag::command)) {
                releaseKeyboard();
            }
            return;
        }
        // Caps Lock tells its lock change through XKB instead.
        if (keyCode == capsLockKey) {
            return;
        }
        TapEvent event;
        event.type = press ? TapEventType::keyDown : TapEventType::keyUp;
        event.keyCode = keyCode;
        event.isAutorepeat = repeat;
        event.flags = flags();
        event.charactersIgnoringModifiers = keymap->characters(key);
        event.timestamp = steadyNow();
        const TapDecision decision = deliver(event);
        if (!press) {
            return;
        }
        if (decision.swallow && wanted.commandTabSwitch && keyCode == tabKey &&
            (event.flags & ModifierFlag::command) && !holdingKeyboard) {
            holdKeyboard();
        } else if (!decision.swallow && holdingKeyboard) {
            releaseKeyboard();
            replay(key);
        }
    }

    void onRawButton(std::uint32_t button) {
        TapEvent event;
        if (button == XCB_BUTTON_INDEX_1) {
            event.type = TapEventType::leftMouseDown;
        } else if (button == XCB_BUTTON_INDEX_3) {
            event.type = TapEventType::rightMouseDown;
        } else {
            return;
        }
        event.flags = flags();
        event.timestamp = steadyNow();
        deliver(event);
    }

    void onXkbEvent(const xcb_generic_event_t* generic) {
        const auto xkbType = reinterpret_cast<const std::uint8_t*>(generic)[1];
        if (xkbType == XCB_XKB_STATE_NOTIFY) {
            const auto* state = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(generic);
            keymap->updateState(state->baseMods, state->latchedMods, state->lockedMods, state->baseGroup,
                                state->latchedGroup, state->lockedGroup);
            const bool locked = (state->lockedMods & XCB_MOD_MASK_LOCK) != 0;
            if (locked == capsLocked) {
                return;
            }
            capsLocked = locked;
            // Only a key's change is the user's; Velto's own unlock is not news to the listener.
            if (state->keycode == 0) {
                return;
            }
            deliverFlagsChanged(capsLockKey);
        } else if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) {
            keymap->reload();
        }
    }

    void dispatch(const xcb_generic_event_t* event) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension != inputOpcode) {
                return;
            }
            const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
            switch (generic->event_type) {
            case XCB_INPUT_RAW_KEY_PRESS:
            case XCB_INPUT_RAW_KEY_RELEASE:
                if (raw->detail <= 255) {
                    const bool press = generic->event_type == XCB_INPUT_RAW_KEY_PRESS;
                    lastRaw = {xcb_keycode_t(raw->detail), raw->time, press};
                    onRawKey(xcb_keycode_t(raw->detail), press,
                             (raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0);
                }
                break;
            case XCB_INPUT_RAW_BUTTON_PRESS:
                onRawButton(raw->detail);
                break;
            default:
                break;
            }
        } else if (type == keymap->firstEvent()) {
            onXkbEvent(event);
        } else if (type == XCB_MAPPING_NOTIFY) {
            readModifierMap();
        } else if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            onGrabbedKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
        }
    }

    // While one of Velto's grabs holds the keyboard the server sends Velto no raw events, only the keys
    // themselves; the press that set a grab off comes both ways, with the same time.
    void onGrabbedKey(const xcb_key_press_event_t& key, bool press) {
        if (key.detail == lastRaw.key && key.time == lastRaw.time && press == lastRaw.press) {
            return;
        }
        onRawKey(key.detail, press, false);
    }

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            dispatch(event);
            std::free(event);
        }
        if (broken() && notifier) {
            notifier->setEnabled(false);
        }
    }

    std::uint16_t xkbDevice() const { return xcb_xkb_device_spec_t(keymap->deviceId()); }
};

class X11EventTap::Handle final : public EventTapHandle {
public:
    explicit Handle(Impl& impl) : impl_(impl) {}
    ~Handle() override {
        impl_.releaseKeyboard();
        impl_.ungrabAll();
        impl_.selectRawEvents(false);
        impl_.installed = false;
        impl_.enabled = false;
        impl_.callback = nullptr;
    }
    void setEnabled(bool enabled) override { impl_.enabled = enabled; }
    bool isEnabled() const override { return impl_.enabled && !impl_.broken(); }

private:
    Impl& impl_;
};

std::unique_ptr<X11EventTap> X11EventTap::connect() {
    if (WaylandSession::isRunning()) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    int screenNumber = 0;
    impl->c = xcb_connect(nullptr, &screenNumber);
    if (impl->broken()) {
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(impl->c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    if (!screens.rem) {
        return nullptr;
    }
    impl->root = screens.data->root;
    if (!hasExtension(impl->c, &xcb_input_id) || !hasExtension(impl->c, &xcb_test_id)) {
        return nullptr;
    }
    impl->inputOpcode = xcb_get_extension_data(impl->c, &xcb_input_id)->major_opcode;
    auto* version =
        xcb_input_xi_query_version_reply(impl->c, xcb_input_xi_query_version(impl->c, 2, 2), nullptr);
    const bool raw = version && (version->major_version > 2 ||
                                 (version->major_version == 2 && version->minor_version >= 2));
    std::free(version);
    if (!raw) {
        return nullptr;
    }
    impl->keymap = X11Keymap::create(impl->c);
    if (!impl->keymap) {
        return nullptr;
    }
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_STATE_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events(impl->c, impl->xkbDevice(), events, 0, events, 0xff, 0xff, nullptr);
    // A held key's repeats come as presses alone, not as a release and a press each.
    constexpr std::uint32_t detectableRepeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::free(xcb_xkb_per_client_flags_reply(
        impl->c,
        xcb_xkb_per_client_flags(impl->c, impl->xkbDevice(), detectableRepeat, detectableRepeat, 0, 0, 0),
        nullptr));
    impl->capsLocked = impl->keymap->isCapsLockOn();
    impl->readModifierMap();

    Impl* raw_impl = impl.get();
    impl->drainSoon.setSingleShot(true);
    impl->drainSoon.setInterval(0);
    QObject::connect(&impl->drainSoon, &QTimer::timeout, [raw_impl] { raw_impl->drain(); });
    impl->notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(impl->c), QSocketNotifier::Read);
    QObject::connect(impl->notifier.get(), &QSocketNotifier::activated, [raw_impl] { raw_impl->drain(); });
    xcb_flush(impl->c);
    return std::unique_ptr<X11EventTap>(new X11EventTap(std::move(impl)));
}

X11EventTap::X11EventTap(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11EventTap::~X11EventTap() = default;

std::unique_ptr<EventTapHandle> X11EventTap::create(std::function<TapDecision(const TapEvent&)> callback,
                                                    std::string* failureReason) {
    if (impl_->broken()) {
        if (failureReason) {
            *failureReason = "Velto lost its connection to the X server. Quit and reopen Velto.";
        }
        return nullptr;
    }
    impl_->callback = std::move(callback);
    impl_->installed = true;
    impl_->enabled = true;
    impl_->down.reset();
    impl_->heldModifierKeys.clear();
    impl_->heldModifiers = 0;
    impl_->applyGrabs();
    impl_->selectRawEvents(true);
    return std::make_unique<Handle>(*impl_);
}

std::uint64_t X11EventTap::currentModifierFlags() const {
    auto* state = xcb_xkb_get_state_reply(impl_->c, xcb_xkb_get_state(impl_->c, impl_->xkbDevice()), nullptr);
    impl_->drainSoon.start();
    if (!state) {
        return 0;
    }
    std::uint64_t flags = 0;
    if (state->mods & XCB_MOD_MASK_SHIFT) {
        flags |= ModifierFlag::shift;
    }
    if (state->mods & XCB_MOD_MASK_CONTROL) {
        flags |= ModifierFlag::control;
    }
    if (state->mods & impl_->altMask) {
        flags |= ModifierFlag::option;
    }
    if (state->mods & impl_->superMask) {
        flags |= ModifierFlag::command;
    }
    if (state->lockedMods & XCB_MOD_MASK_LOCK) {
        flags |= ModifierFlag::capsLock;
    }
    std::free(state);
    return flags;
}

void X11EventTap::unlockCapsLock() {
    xcb_xkb_latch_lock_state(impl_->c, impl_->xkbDevice(), XCB_MOD_MASK_LOCK, 0, 0, 0, 0, 0, 0);
    xcb_flush(impl_->c);
}

void X11EventTap::setSwallowedKeys(const TapSwallowedKeys& keys) {
    if (keys == impl_->wanted) {
        return;
    }
    impl_->wanted = keys;
    if (impl_->installed) {
        impl_->applyGrabs();
    }
}

std::optional<std::string> X11EventTap::shortcutOwner(std::uint16_t keyCode, std::uint64_t modifiers) {
    const TapKeyGrab key{keyCode, modifiers & ModifierFlag::combinationMask};
    const auto& wanted = impl_->wanted.keys;
    if (impl_->installed && std::find(wanted.begin(), wanted.end(), key) != wanted.end()) {
        const auto& refused = impl_->refused;
        if (std::find(refused.begin(), refused.end(), key) != refused.end()) {
            return std::string(anotherApplication);
        }
        return std::nullopt;
    }
    bool heldElsewhere = false;
    for (auto code : Impl::xKeyCodes(key.keyCode)) {
        for (auto variant : impl_->variants(key)) {
            switch (impl_->grabKey(code, variant)) {
            case Impl::GrabResult::granted:
                xcb_ungrab_key(impl_->c, code, impl_->root, variant);
                break;
            case Impl::GrabResult::heldByAnother:
                heldElsewhere = true;
                break;
            case Impl::GrabResult::failed:
                break;
            }
        }
    }
    xcb_flush(impl_->c);
    impl_->drainSoon.start();
    if (heldElsewhere) {
        return std::string(anotherApplication);
    }
    return std::nullopt;
}

} // namespace velto
