#pragma once
// The keyboards under /dev/input through libevdev, read on a thread of its own: every event device that
// looks like a keyboard (letters and Enter, no pointer axes) and is not Velto's own virtual keyboard, every
// pointer with buttons, and those that appear later (inotify on the folder). Grabs and key states go straight
// to the kernel, so they may be asked from any thread. Owned by the input-device tap.

#include "Platform/Linux/InputDeviceReader.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct libevdev;

namespace velto {

class LibevdevReader final : public InputDeviceReader {
public:
    // The virtual keyboard's name, whose device is never read.
    explicit LibevdevReader(std::string ownDeviceName, std::string folder = "/dev/input");
    ~LibevdevReader() override;
    LibevdevReader(const LibevdevReader&) = delete;
    LibevdevReader& operator=(const LibevdevReader&) = delete;

    bool start(Sink& sink) override;
    void stop() override;
    bool grab(InputDeviceId device, bool exclusive) override;
    bool hasKeysDown(InputDeviceId device) override;

    // What a device with these abilities is to the tap; none for the rest.
    struct Abilities {
        bool letters = false; // KEY_A to KEY_Z and Enter
        bool pointer = false; // relative or absolute axes
        bool buttons = false; // the left mouse button
    };
    static std::optional<InputDeviceKind> kindOf(const Abilities& abilities);

private:
    struct Device {
        int fd = -1;
        libevdev* evdev = nullptr;
        std::string path;
    };
    void run(Sink& sink);
    void openDevice(Sink& sink, const std::string& path);
    void closeDevice(Sink& sink, InputDeviceId id);
    void readDevice(Sink& sink, InputDeviceId id);
    void scan(Sink& sink);

    std::string ownName_;
    std::string folder_;
    int inotify_ = -1;
    int wake_ = -1;
    std::thread thread_;
    std::mutex mutex_; // guards devices_ against grabs from other threads
    std::map<InputDeviceId, Device> devices_;
    InputDeviceId nextId_ = 1;
};

} // namespace velto
