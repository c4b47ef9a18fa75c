#pragma once
// The virtual keyboard on /dev/uinput through libevdev: every key a keyboard can have, and the lock lights
// the desktop sets on it. Any thread, one write at a time. Owned by the input-device tap.

#include "Platform/Linux/VirtualKeyboard.hpp"

#include <memory>
#include <optional>

struct libevdev;
struct libevdev_uinput;

namespace velto {

class UinputKeyboard final : public VirtualKeyboard {
public:
    static constexpr const char* deviceName = "Velto virtual keyboard";
    // None when the virtual device cannot be made (no /dev/uinput, or not writable by this user).
    static std::unique_ptr<UinputKeyboard> create();
    ~UinputKeyboard() override;
    UinputKeyboard(const UinputKeyboard&) = delete;
    UinputKeyboard& operator=(const UinputKeyboard&) = delete;

    void writeKey(std::uint16_t code, int value) override;
    std::optional<bool> capsLockLight() override;

private:
    UinputKeyboard(libevdev* evdev, libevdev_uinput* uinput) : evdev_(evdev), uinput_(uinput) {}
    libevdev* evdev_;
    libevdev_uinput* uinput_;
    std::optional<bool> capsLockLight_;
};

} // namespace velto
