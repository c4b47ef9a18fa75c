#include "Commands/AudioOutputs.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

SimAudioDevices::Device device(AudioDeviceID id, std::string uid, std::string name, bool hasOutput = true) {
    SimAudioDevices::Device d;
    d.info = {id, std::move(uid), std::move(name), 0, hasOutput};
    return d;
}

class AudioOutputsTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimAudioDevices& audio = sim.audioDevices();

    void SetUp() override {
        audio.deviceList = {device(3, "BuiltInSpeakerDevice", "MacBook Pro Speakers"),
                            device(4, "BuiltInMicrophoneDevice", "MacBook Pro Microphone", false),
                            device(9, "lg-ultrafine", "LG UltraFine Display"), device(10, "no-name", ""),
                            device(11, "", "No Identifier")};
        audio.defaultOutput = 9;
        audio.systemOutput = 3;
    }
};

} // namespace

TEST_F(AudioOutputsTest, OneItemPerOutputWithANameAndIdentifierInSystemOrder) {
    const auto items = AudioOutputs::items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "audio:BuiltInSpeakerDevice");
    EXPECT_EQ(items[0].title, "MacBook Pro Speakers");
    EXPECT_EQ(items[0].subtitle, std::optional<std::string>("Switch audio output"));
    EXPECT_EQ(items[0].icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(items[0].icon.value, "speaker.wave.2.fill");
    EXPECT_EQ(items[0].kind, LaunchItem::Kind::command);
    EXPECT_EQ(items[0].keywords, (std::vector<std::string>{"audio", "output", "sound", "device"}));
    EXPECT_EQ(items[0].accessory, std::optional<std::string>("Output"));
    EXPECT_FALSE(items[0].isEphemeral);
    EXPECT_FALSE(items[0].revealURL);

    EXPECT_EQ(items[1].id, "audio:lg-ultrafine");
    EXPECT_EQ(items[1].subtitle, std::optional<std::string>("Current output device"));
    EXPECT_EQ(items[1].icon.value, "display");
}

TEST_F(AudioOutputsTest, WithoutAReadableDefaultNoDeviceIsCurrent) {
    for (std::optional<AudioDeviceID> unknown :
         {std::optional<AudioDeviceID>(), std::optional<AudioDeviceID>(0)}) {
        audio.defaultOutput = unknown;
        for (const auto& item : AudioOutputs::items()) {
            EXPECT_EQ(item.subtitle, std::optional<std::string>("Switch audio output")) << item.id;
        }
    }
}

TEST_F(AudioOutputsTest, RunningMakesTheDeviceTheDefaultAndTheSystemOutput) {
    AudioOutputs::items()[0].run();
    EXPECT_EQ(audio.defaultOutput, std::optional<AudioDeviceID>(3));
    EXPECT_EQ(audio.systemOutput, std::optional<AudioDeviceID>(3));
}

TEST_F(AudioOutputsTest, TheCurrentDevicesItemWritesBothOutputsAgain) {
    const auto items = AudioOutputs::items();
    ASSERT_EQ(items[1].subtitle, std::optional<std::string>("Current output device"));
    items[1].run(); // the default already; alerts still went to the speakers
    EXPECT_EQ(audio.defaultOutput, std::optional<AudioDeviceID>(9));
    EXPECT_EQ(audio.systemOutput, std::optional<AudioDeviceID>(9));
}

TEST_F(AudioOutputsTest, TheSymbolFollowsTheFirstMatchingWordOfTheName) {
    struct Case {
        const char* name;
        const char* symbol;
    };
    const std::vector<Case> cases = {
        {"Jo's AirPods Max", "airpods.max"},
        {"AirPods Pro Headphones", "airpodspro"}, // the earlier row wins
        {"AirPods", "airpods"},
        {"Studio Headphones", "headphones"},
        {"USB Headset", "headphones"},
        {"Kitchen HomePod", "homepod.fill"},
        {"Living Room TV", "tv.fill"},
        {"samsung tv", "tv.fill"},
        {"Studio Display", "display"},
        {"Dell Monitor", "display"},
        {"MacBook Pro Speakers", "speaker.wave.2.fill"},
    };
    audio.deviceList.clear();
    AudioDeviceID id = 20;
    for (const auto& c : cases) {
        audio.deviceList.push_back(device(id, "uid-" + std::to_string(id), c.name));
        ++id;
    }
    const auto items = AudioOutputs::items();
    ASSERT_EQ(items.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(items[i].icon.value, cases[i].symbol) << cases[i].name;
    }
}

TEST_F(AudioOutputsTest, NoAudioServiceGivesNoItems) {
    audio.available = false;
    EXPECT_TRUE(AudioOutputs::items().empty());
}
