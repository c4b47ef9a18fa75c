#include "Commands/AudioOutputs.hpp"

#include "Base/Text.hpp"
#include "Platform/Platform.hpp"

#include <string>

namespace velto::AudioOutputs {

namespace {

struct Device {
    AudioDeviceID id = 0;
    std::string uid;
    std::string name;
};

// Devices with at least one output stream, a name and a unique identifier; inputs only are left out.
std::vector<Device> devices() {
    auto& audio = platform().audioDevices();
    std::vector<Device> list;
    if (!audio.isAvailable()) {
        return list;
    }
    for (const auto& device : audio.devices()) {
        if (device.hasOutput && !device.name.empty() && !device.uid.empty()) {
            list.push_back({device.id, device.uid, device.name});
        }
    }
    return list;
}

struct SymbolRow {
    const char* contained;
    const char* symbol;
};

// Tested in order: the first row whose text the name contains wins.
constexpr SymbolRow symbolTable[] = {
    {"airpods max", "airpods.max"},
    {"airpods pro", "airpodspro"},
    {"airpod", "airpods"},
    {"headphone", "headphones"},
    {"headset", "headphones"},
    {"homepod", "homepod.fill"},
    {"tv", "tv.fill"},
    {"display", "display"},
    {"monitor", "display"},
};

constexpr const char* fallbackSymbol = "speaker.wave.2.fill";

// The symbol shown for a device, chosen from words in its name, case ignored.
std::string symbol(const std::string& deviceName) {
    const std::string name = Text::lowercased(deviceName);
    for (const auto& row : symbolTable) {
        if (name.find(row.contained) != std::string::npos) {
            return row.symbol;
        }
    }
    return fallbackSymbol;
}

} // namespace

std::vector<LaunchItem> items() {
    auto& audio = platform().audioDevices();
    // 0 stands for no device: an unreadable default marks no item current.
    const AudioDeviceID current = audio.isAvailable() ? audio.defaultOutputDevice().value_or(0) : 0;
    std::vector<LaunchItem> list;
    for (const auto& device : devices()) {
        const bool isCurrent = current != 0 && current == device.id;
        const AudioDeviceID id = device.id;
        list.push_back(LaunchItem{"audio:" + device.uid,
                                  device.name,
                                  std::string(isCurrent ? "Current output device" : "Switch audio output"),
                                  LaunchItem::Kind::command,
                                  LaunchItem::Icon::symbol(symbol(device.name)),
                                  {"audio", "output", "sound", "device"},
                                  std::string("Output"),
                                  false,
                                  std::nullopt,
                                  [id] {
                                      // Sound and alerts both follow; the second write is made whatever
                                      // became of the first.
                                      auto& devices = platform().audioDevices();
                                      devices.setDefaultOutputDevice(id);
                                      devices.setSystemOutputDevice(id);
                                  }});
    }
    return list;
}

} // namespace velto::AudioOutputs
