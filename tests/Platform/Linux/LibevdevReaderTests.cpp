#include "Platform/Linux/LibevdevReader.hpp"

#include "Platform/Linux/InputDeviceAccess.hpp"
#include "Platform/Linux/UinputKeyboard.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace velto;

TEST(LibevdevReaderTest, TakesKeyboardsWatchesPointersAndLeavesTheRestAlone) {
    using A = LibevdevReader::Abilities;
    using K = std::optional<InputDeviceKind>;
    EXPECT_EQ(LibevdevReader::kindOf(A{true, false, false}), K(InputDeviceKind::keyboard));
    EXPECT_EQ(LibevdevReader::kindOf(A{false, true, true}), K(InputDeviceKind::pointer));
    EXPECT_EQ(LibevdevReader::kindOf(A{true, true, true}), K(InputDeviceKind::pointer)); // a touchpad on it
    EXPECT_EQ(LibevdevReader::kindOf(A{false, true, false}), K());  // a tablet's pen, an accelerometer
    EXPECT_EQ(LibevdevReader::kindOf(A{false, false, false}), K()); // power buttons, media remotes
}

namespace {

// Collects what the reader reports, from its thread.
struct Collected final : InputDeviceReader::Sink {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<InputDeviceId, std::string> devices;
    std::vector<std::pair<InputDeviceId, input_event>> events;
    int ticks = 0;

    void deviceAdded(InputDeviceId device, InputDeviceKind, const std::string& name) override {
        std::lock_guard lock(mutex);
        devices[device] = name;
        changed.notify_all();
    }
    void deviceRemoved(InputDeviceId device) override {
        std::lock_guard lock(mutex);
        devices.erase(device);
        changed.notify_all();
    }
    void deviceEvent(InputDeviceId device, const input_event& event) override {
        std::lock_guard lock(mutex);
        events.emplace_back(device, event);
        changed.notify_all();
    }
    void tick() override {
        std::lock_guard lock(mutex);
        ++ticks;
        changed.notify_all();
    }
    // Waits for a real device, which takes the kernel and udev a moment.
    bool waitFor(const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), done);
    }
};

} // namespace

// Only where the machine has the devices: CI has neither /dev/input nor /dev/uinput.
TEST(LibevdevReaderTest, ReadsAndGrabsTheVirtualKeyboardOnARealMachine) {
    if (!InputDeviceAccess::mayWriteUinput() || !InputDeviceAccess::hasInputDevices()) {
        GTEST_SKIP() << "needs /dev/uinput writable and /dev/input: not on this machine";
    }
    auto keyboard = UinputKeyboard::create();
    ASSERT_TRUE(keyboard);
    LibevdevReader reader("no device is called this");
    Collected sink;
    ASSERT_TRUE(reader.start(sink));
    InputDeviceId id = 0;
    ASSERT_TRUE(sink.waitFor([&] {
        for (const auto& [device, name] : sink.devices) {
            if (name == UinputKeyboard::deviceName) {
                id = device;
                return true;
            }
        }
        return false;
    })) << "the virtual keyboard never appeared";
    EXPECT_TRUE(reader.grab(id, true));
    EXPECT_FALSE(reader.hasKeysDown(id));
    keyboard->writeKey(KEY_A, 1);
    keyboard->writeKey(KEY_A, 0);
    EXPECT_TRUE(sink.waitFor([&] {
        int seen = 0;
        for (const auto& [device, event] : sink.events) {
            seen += device == id && event.type == EV_KEY && event.code == KEY_A;
        }
        return seen == 2;
    }));
    EXPECT_TRUE(reader.grab(id, false));
    reader.stop();
    keyboard.reset();
}

TEST(LibevdevReaderTest, ItsOwnVirtualKeyboardIsNeverRead) {
    if (!InputDeviceAccess::mayWriteUinput() || !InputDeviceAccess::hasInputDevices()) {
        GTEST_SKIP() << "needs /dev/uinput writable and /dev/input: not on this machine";
    }
    auto keyboard = UinputKeyboard::create();
    ASSERT_TRUE(keyboard);
    LibevdevReader reader(UinputKeyboard::deviceName);
    Collected sink;
    ASSERT_TRUE(reader.start(sink));
    ASSERT_TRUE(sink.waitFor([&] { return sink.ticks >= 3; }));
    reader.stop(); // the sink is not called any more
    std::lock_guard lock(sink.mutex);
    for (const auto& [device, name] : sink.devices) {
        EXPECT_NE(name, UinputKeyboard::deviceName);
    }
}
