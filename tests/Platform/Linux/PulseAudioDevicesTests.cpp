// The audio outputs against a PulseAudio daemon of the test's own with two null sinks: what the cache
// lists, the requests reaching the server, changes made by another client reaching the cache, and a server
// that is not there, comes and goes.

#include "Platform/Linux/PulseAudioDevices.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/PrivatePulseServer.hpp"
#include "Platform/Linux/QtExecutor.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace velto;
using namespace velto::test;

namespace {

constexpr std::uint32_t full = 65536; // the server's full volume

std::vector<PrivatePulseServer::NullSink> twoSinks() {
    return {{"desk", "Desk Speakers"}, {"headset", "USB Headset"}};
}

class PulseAudioDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivatePulseServer::isAvailable()) {
            GTEST_SKIP() << "pulseaudio, pactl and setpriv are needed";
        }
        ensureApplication();
        executor = std::make_unique<QtExecutor>();
        server = std::make_unique<PrivatePulseServer>(twoSinks());
    }

    // The server started and the service connected, with the server's first answers in the cache; none
    // when that failed.
    std::unique_ptr<PulseAudioDevices> connected() {
        if (!server->start()) {
            return nullptr;
        }
        auto audio = PulseAudioDevices::create(*executor, seconds(0.05));
        if (!audio || !processEventsUntil([&] { return audio->devices().size() == 2; })) {
            return nullptr;
        }
        return audio;
    }

    AudioDeviceID idOf(const PulseAudioDevices& audio, const std::string& uid) {
        for (const auto& device : audio.devices()) {
            if (device.uid == uid) {
                return device.id;
            }
        }
        ADD_FAILURE() << "no sink " << uid;
        return 0;
    }

    // Another client's change to the headset, made last and waited for: once it shows, whatever the server
    // did before it has reached the cache too.
    void settle(PulseAudioDevices& audio) {
        const AudioDeviceID headset = idOf(audio, "headset");
        const bool muted = audio.isMuted(headset).value_or(false);
        ASSERT_TRUE(server->pactl({"set-sink-mute", "headset", muted ? "0" : "1"}));
        ASSERT_TRUE(processEventsUntil([&] { return audio.isMuted(headset) == !muted; }));
    }

    // Until the server says so (or a limit passes).
    template <class Read, class Value> void expectServer(Read read, const Value& expected) {
        processEventsUntil([&] { return read() == expected; }, std::chrono::seconds(10));
        EXPECT_EQ(read(), expected);
    }

    std::unique_ptr<QtExecutor> executor;
    std::unique_ptr<PrivatePulseServer> server;
};

TEST_F(PulseAudioDevicesTest, ListsTheSinksWithTheServersDefault) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->isAvailable());
    const auto devices = audio->devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].uid, "desk");
    EXPECT_EQ(devices[0].name, "Desk Speakers");
    EXPECT_EQ(devices[1].uid, "headset");
    EXPECT_EQ(devices[1].name, "USB Headset");
    for (const auto& device : devices) {
        EXPECT_NE(device.id, 0u) << device.uid;
        EXPECT_TRUE(device.hasOutput) << device.uid;
        // A null sink is attached to nothing.
        EXPECT_EQ(device.transportType, AudioTransport::virtualDevice) << device.uid;
    }
    EXPECT_NE(devices[0].id, devices[1].id);
    // The first sink loaded is the server's default; alerts play there too.
    EXPECT_EQ(audio->defaultOutputDevice(), devices[0].id);
    EXPECT_EQ(audio->systemOutputDevice(), devices[0].id);
    EXPECT_TRUE(audio->hasMainVolume(devices[0].id));
    EXPECT_EQ(audio->volumeChannels(devices[0].id), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(audio->isMuted(devices[0].id), false);
    EXPECT_FALSE(audio->hasMainVolume(999));
    EXPECT_EQ(audio->volume(999, 0), std::nullopt);
}

TEST_F(PulseAudioDevicesTest, SwitchingTheDefaultReachesTheServerAndShowsAtOnce) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    const AudioDeviceID headset = idOf(*audio, "headset");
    EXPECT_TRUE(audio->setDefaultOutputDevice(headset));
    // Before the server has answered.
    EXPECT_EQ(audio->defaultOutputDevice(), headset);
    expectServer([&] { return server->defaultSink(); }, std::optional<std::string>("headset"));
    // Alerts follow the default; they cannot be sent elsewhere.
    EXPECT_FALSE(audio->setSystemOutputDevice(idOf(*audio, "desk")));
    EXPECT_EQ(audio->systemOutputDevice(), headset);
    EXPECT_FALSE(audio->setDefaultOutputDevice(999));
    EXPECT_EQ(audio->defaultOutputDevice(), headset);
}

TEST_F(PulseAudioDevicesTest, VolumeScalesEveryChannelAndKeepsTheBalance) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    const AudioDeviceID desk = idOf(*audio, "desk");
    ASSERT_TRUE(server->pactl({"set-sink-volume", "desk", "32768", "16384"}));
    processEventsUntil([&] { return audio->volume(desk, 2) == 0.25; }, std::chrono::seconds(10));
    // The main volume is the loudest channel's.
    EXPECT_EQ(audio->volume(desk, 0), 0.5);
    EXPECT_EQ(audio->volume(desk, 1), 0.5);
    EXPECT_EQ(audio->volume(desk, 2), 0.25);

    EXPECT_TRUE(audio->setVolume(desk, 0, 0.5625));
    EXPECT_EQ(audio->volume(desk, 0), 0.5625);
    EXPECT_EQ(audio->volume(desk, 2), 0.28125);
    expectServer([&] { return server->volumes("desk"); }, std::vector<std::uint32_t>{36864, 18432});

    // One channel alone.
    EXPECT_TRUE(audio->setVolume(desk, 2, 0.75));
    expectServer([&] { return server->volumes("desk"); }, std::vector<std::uint32_t>{36864, 49152});
    EXPECT_FALSE(audio->setVolume(desk, 3, 0.5));

    // Out of range is held to the scale.
    EXPECT_TRUE(audio->setVolume(desk, 0, -0.5));
    expectServer([&] { return server->volumes("desk"); }, std::vector<std::uint32_t>{0, 0});
    EXPECT_TRUE(audio->setVolume(desk, 0, 3.0));
    expectServer([&] { return server->volumes("desk"); }, std::vector<std::uint32_t>{full, full});
    // The other sink was never touched.
    EXPECT_EQ(server->volumes("headset"), (std::vector<std::uint32_t>{full, full}));
}

TEST_F(PulseAudioDevicesTest, StepsMadeFasterThanTheServerAnswersAllCount) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    const AudioDeviceID desk = idOf(*audio, "desk");
    ASSERT_TRUE(audio->setVolume(desk, 0, 0.25));
    // Eight steps without the loop running between them: each builds on the one before.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(audio->setVolume(desk, 0, *audio->volume(desk, 0) + 0.0625));
    }
    EXPECT_EQ(audio->volume(desk, 0), 0.75);
    expectServer([&] { return server->volumes("desk"); }, std::vector<std::uint32_t>{49152, 49152});
    // And the cache ends where the server is.
    settle(*audio);
    EXPECT_EQ(audio->volume(desk, 0), 0.75);
}

TEST_F(PulseAudioDevicesTest, AnAnswerTheServerGaveBeforeOurRequestNeverShowsTheOldVolume) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    const AudioDeviceID desk = idOf(*audio, "desk");
    const AudioDeviceID headset = idOf(*audio, "headset");
    // Another client's change sets libpulse's thread reading the sinks. The main thread is held a moment so
    // that the answer, read before our request, waits in its queue until after the request: the pause only
    // gives the other thread time, so a slow machine can make this pass too easily, never fail wrongly.
    ASSERT_TRUE(server->pactl({"set-sink-mute", "headset", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(audio->setVolume(desk, 0, 0.3125));
    bool sawOtherVolume = false;
    processEventsUntil([&] {
        sawOtherVolume = sawOtherVolume || audio->volume(desk, 0) != 0.3125;
        return audio->isMuted(headset) == true &&
               server->volumes("desk") == std::vector<std::uint32_t>{20480, 20480};
    });
    settle(*audio);
    EXPECT_FALSE(sawOtherVolume);
    EXPECT_EQ(audio->volume(desk, 0), 0.3125);
}

TEST_F(PulseAudioDevicesTest, AnAmplifiedSinkReadsAsFullAndFullVolumeLeavesIt) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    const AudioDeviceID desk = idOf(*audio, "desk");
    ASSERT_TRUE(server->pactl({"set-sink-volume", "desk", "98304"}));
    settle(*audio);
    EXPECT_EQ(audio->volume(desk, 0), 1.0);
    EXPECT_TRUE(audio->setVolume(desk, 0, 1.0));
    // Requests reach the server in order: once the mute is there, so would the volume be.
    EXPECT_TRUE(audio->setMuted(desk, true));
    expectServer([&] { return server->muted("desk"); }, std::optional<bool>(true));
    EXPECT_EQ(server->volumes("desk"), (std::vector<std::uint32_t>{98304, 98304}));
    // Turning it down goes down the scale from full.
    EXPECT_TRUE(audio->setVolume(desk, 0, 0.9375));
    expectServer([&] { return server->volumes("desk"); }, std::vector<std::uint32_t>{61440, 61440});
}

TEST_F(PulseAudioDevicesTest, MuteReachesTheServer) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    const AudioDeviceID headset = idOf(*audio, "headset");
    EXPECT_TRUE(audio->setMuted(headset, true));
    EXPECT_EQ(audio->isMuted(headset), true);
    expectServer([&] { return server->muted("headset"); }, std::optional<bool>(true));
    EXPECT_EQ(server->muted("desk"), std::optional<bool>(false));
    EXPECT_TRUE(audio->setMuted(headset, false));
    expectServer([&] { return server->muted("headset"); }, std::optional<bool>(false));
    EXPECT_FALSE(audio->setMuted(999, true));
}

TEST_F(PulseAudioDevicesTest, ChangesByAnotherClientReachTheCache) {
    auto audio = connected();
    ASSERT_TRUE(audio);
    const AudioDeviceID desk = idOf(*audio, "desk");
    const AudioDeviceID headset = idOf(*audio, "headset");

    ASSERT_TRUE(server->pactl({"set-sink-volume", "headset", "16384"}));
    ASSERT_TRUE(server->pactl({"set-sink-mute", "headset", "1"}));
    ASSERT_TRUE(server->pactl({"set-default-sink", "headset"}));
    processEventsUntil([&] {
        return audio->volume(headset, 0) == 0.25 && audio->isMuted(headset) == true &&
               audio->defaultOutputDevice() == headset;
    });
    EXPECT_EQ(audio->volume(headset, 0), 0.25);
    EXPECT_EQ(audio->isMuted(headset), true);
    EXPECT_EQ(audio->defaultOutputDevice(), headset);

    // A sink that comes and goes.
    const auto module = server->pactl(
        {"load-module", "module-null-sink", "sink_name=spare", "sink_properties=device.description=Spare"});
    ASSERT_TRUE(module);
    processEventsUntil([&] { return audio->devices().size() == 3; });
    const auto devices = audio->devices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[2].uid, "spare");
    EXPECT_EQ(devices[2].name, "Spare");
    EXPECT_NE(devices[2].id, desk);
    EXPECT_NE(devices[2].id, headset);
    ASSERT_TRUE(server->pactl({"set-default-sink", "spare"}));
    processEventsUntil([&] { return audio->defaultOutputDevice() == devices[2].id; });
    EXPECT_EQ(audio->defaultOutputDevice(), devices[2].id);

    // The default sink removed: the server picks another, and the cache follows it.
    std::string index = *module;
    index.erase(index.find_last_not_of("\n ") + 1);
    ASSERT_TRUE(server->pactl({"unload-module", index}));
    processEventsUntil([&] { return audio->devices().size() == 2; });
    ASSERT_EQ(audio->devices().size(), 2u);
    const auto successor = server->defaultSink();
    ASSERT_TRUE(successor == std::optional<std::string>("desk") ||
                successor == std::optional<std::string>("headset"));
    processEventsUntil([&] { return audio->defaultOutputDevice() == idOf(*audio, *successor); });
    EXPECT_EQ(audio->defaultOutputDevice(), idOf(*audio, *successor));
}

TEST_F(PulseAudioDevicesTest, WithoutAServerNothingIsListedAndTheServerIsFoundOnceItComes) {
    auto audio = PulseAudioDevices::create(*executor, seconds(0.05));
    ASSERT_TRUE(audio);
    // The first attempt has failed.
    ASSERT_TRUE(processEventsUntil([&] { return audio->answersTaken() > 0; }));
    EXPECT_FALSE(audio->isAvailable());
    EXPECT_TRUE(audio->devices().empty());
    EXPECT_EQ(audio->defaultOutputDevice(), std::nullopt);
    EXPECT_FALSE(audio->setDefaultOutputDevice(1));
    EXPECT_FALSE(audio->setVolume(1, 0, 0.5));
    EXPECT_FALSE(audio->setMuted(1, true));
    EXPECT_EQ(audio->isMuted(1), std::nullopt);

    ASSERT_TRUE(server->start());
    ASSERT_TRUE(processEventsUntil([&] { return audio->devices().size() == 2; }));
    const AudioDeviceID desk = idOf(*audio, "desk");

    // The server goes away: the cache empties, and nothing reaches for it.
    server->stop();
    ASSERT_TRUE(processEventsUntil([&] { return !audio->isAvailable(); }));
    EXPECT_TRUE(audio->devices().empty());
    EXPECT_FALSE(audio->setMuted(desk, true));

    // Back again: the same sink keeps its identifier, so an item built before still acts on it.
    ASSERT_TRUE(server->start());
    ASSERT_TRUE(processEventsUntil([&] { return audio->devices().size() == 2; }));
    EXPECT_EQ(idOf(*audio, "desk"), desk);
    EXPECT_TRUE(audio->setMuted(desk, true));
    expectServer([&] { return server->muted("desk"); }, std::optional<bool>(true));
}

TEST(PulseAudioDevices, TransportFollowsHowTheSinkIsAttached) {
    using Attachment = PulseAudioDevices::SinkAttachment;
    struct Case {
        const char* what;
        Attachment attachment;
        std::uint32_t transport;
    };
    const Case cases[] = {
        {"built-in analog",
         {"pci", "alsa", "sound", "internal", "analog-output-speaker", false},
         AudioTransport::builtIn},
        {"HDMI on the graphics card",
         {"pci", "alsa", "sound", "", "hdmi-output-0", false},
         AudioTransport::hdmi},
        {"USB headset", {"usb", "alsa", "sound", "headset", "analog-output", false}, AudioTransport::usb},
        {"Bluetooth headphones",
         {"bluetooth", "bluez5", "sound", "headphone", "headphone-output", false},
         AudioTransport::bluetooth},
        {"Bluetooth named only by its interface",
         {"", "bluez5", "", "", "", false},
         AudioTransport::bluetooth},
        {"a tunnel to another machine", {"", "", "", "", "", true}, AudioTransport::network},
        {"a null sink", {"", "", "abstract", "", "", false}, AudioTransport::virtualDevice},
        {"nothing said", {}, AudioTransport::unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PulseAudioDevices::transport(c.attachment), c.transport) << c.what;
    }
}

} // namespace
