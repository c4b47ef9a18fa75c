#include "Platform/Linux/UinputKeyboard.hpp"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input.h>
#include <unistd.h>

namespace velto {

std::unique_ptr<UinputKeyboard> UinputKeyboard::create() {
    libevdev* evdev = libevdev_new();
    libevdev_set_name(evdev, deviceName);
    libevdev_set_id_bustype(evdev, BUS_VIRTUAL);
    libevdev_enable_event_type(evdev, EV_KEY);
    // The keyboard keys; buttons (from BTN_MISC) would make the desktop take it for a pointer.
    for (unsigned code = KEY_ESC; code < BTN_MISC; ++code) {
        libevdev_enable_event_code(evdev, EV_KEY, code, nullptr);
    }
    for (unsigned code = KEY_OK; code < KEY_MAX; ++code) {
        libevdev_enable_event_code(evdev, EV_KEY, code, nullptr);
    }
    libevdev_enable_event_type(evdev, EV_LED);
    for (unsigned code : {LED_NUML, LED_CAPSL, LED_SCROLLL}) {
        libevdev_enable_event_code(evdev, EV_LED, code, nullptr);
    }
    libevdev_uinput* uinput = nullptr;
    if (libevdev_uinput_create_from_device(evdev, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput) != 0) {
        libevdev_free(evdev);
        return nullptr;
    }
    // The lights are read without waiting.
    const int fd = libevdev_uinput_get_fd(uinput);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<UinputKeyboard>(new UinputKeyboard(evdev, uinput));
}

UinputKeyboard::~UinputKeyboard() {
    libevdev_uinput_destroy(uinput_);
    libevdev_free(evdev_);
}

void UinputKeyboard::writeKey(std::uint16_t code, int value) {
    libevdev_uinput_write_event(uinput_, EV_KEY, code, value);
    libevdev_uinput_write_event(uinput_, EV_SYN, SYN_REPORT, 0);
}

std::optional<bool> UinputKeyboard::capsLockLight() {
    // The desktop sets the lights by writing to the device; they wait to be read on its descriptor.
    const int fd = libevdev_uinput_get_fd(uinput_);
    input_event event{};
    while (read(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        if (event.type == EV_LED && event.code == LED_CAPSL) {
            capsLockLight_ = event.value != 0;
        }
    }
    return capsLockLight_;
}

} // namespace velto
