#pragma once
// Whether Velto may listen to keys and post them on this desktop. There is no grant to ask for: the
// input-device tap needs the keyboards' devices readable and /dev/uinput writable (the input group or a
// udev rule), the X11 tap needs nothing beyond the X display it runs on. Caps Lock's state is set through
// XKB on X11, else by the input-device tap's virtual keyboard. Main thread; owned by the platform.

#include "Platform/InputMonitoring.hpp"
#include "Platform/Logging.hpp"

#include <functional>
#include <string>

namespace velto {

class LinuxInputMonitoring final : public InputMonitoring {
public:
    // What this desktop offers, asked afresh each time where it can change while Velto runs.
    struct Means {
        std::function<bool()> mayReadDevices;
        std::function<bool()> mayWriteUinput;
        bool xDisplay = false; // an X display the X11 tap can use
        bool xTest = false;    // and its synthetic-input extension
        // Null where there is no such way.
        std::function<bool(bool)> setCapsLockThroughXkb;
        std::function<bool(bool)> setCapsLockThroughUinput;
    };
    LinuxInputMonitoring(Means means, Logging& logging);

    InputMonitoringAccess access() const override;
    bool mayPost() const override;
    std::string refusal() const override;
    // Nothing prompts on Linux: the log says what to run.
    void requestAccess() override;
    bool setCapsLockState(bool on) override;

private:
    Means means_;
    Logging& logging_;
};

} // namespace velto
