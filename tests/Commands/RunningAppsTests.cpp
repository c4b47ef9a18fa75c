#include "Commands/RunningApps.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class RunningAppsTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();

    RunningApp add(int pid, std::optional<std::string> bundleIdentifier, std::string name,
                   ActivationPolicy policy = ActivationPolicy::regular,
                   std::optional<std::string> bundlePath = std::nullopt) {
        auto app = ws.makeApp(pid, std::move(bundleIdentifier), std::move(name), policy, std::nullopt,
                              std::move(bundlePath));
        ws.addRunning(app);
        return app;
    }

    static std::vector<std::string> ids(const std::vector<LaunchItem>& items) {
        std::vector<std::string> list;
        for (const auto& item : items) {
            list.push_back(item.id);
        }
        return list;
    }

    static LaunchItem find(const std::vector<LaunchItem>& items, const std::string& id) {
        for (const auto& item : items) {
            if (item.id == id) {
                return item;
            }
        }
        ADD_FAILURE() << "no item " << id;
        return LaunchItem{id,    "",           std::nullopt, LaunchItem::Kind::command, {}, {}, std::nullopt,
                          false, std::nullopt, [] {}};
    }
};

} // namespace

TEST_F(RunningAppsTest, VisibleAppsSortedByNameIgnoringCaseWithQuitBeforeForceQuit) {
    add(101, "com.example.zeta", "Zeta");
    add(102, "com.example.Alpha", "Alpha");
    add(103, "com.example.helper", "Helper", ActivationPolicy::accessory);
    add(104, "com.example.daemon", "Daemon", ActivationPolicy::prohibited);
    add(4242, "app.velto.Velto", "Velto"); // the program itself
    add(105, "com.example.alpha", "alpha");
    add(106, "com.example.nameless", "");
    add(107, "com.example.safari", "safari");

    EXPECT_EQ(ids(RunningApps::items()),
              (std::vector<std::string>{"quit:com.example.Alpha", "forcequit:com.example.Alpha",
                                        "quit:com.example.alpha", "forcequit:com.example.alpha",
                                        "quit:com.example.safari", "forcequit:com.example.safari",
                                        "quit:com.example.zeta", "forcequit:com.example.zeta"}));
}

TEST_F(RunningAppsTest, ItemFieldsAndTheProcessIdentifierWhenThereIsNoBundleIdentifier) {
    add(512, std::nullopt, "Tool");
    add(600, "com.example.mail", "Mail", ActivationPolicy::regular, "/Applications/Mail.app");
    const auto items = RunningApps::items();
    ASSERT_EQ(items.size(), 4u);

    const auto& quitMail = items[0];
    EXPECT_EQ(quitMail.id, "quit:com.example.mail");
    EXPECT_EQ(quitMail.title, "Quit Mail");
    EXPECT_EQ(quitMail.subtitle,
              std::optional<std::string>("Asks the app to quit, so it can prompt to save"));
    EXPECT_EQ(quitMail.kind, LaunchItem::Kind::command);
    EXPECT_EQ(quitMail.icon.type, LaunchItem::Icon::Type::file);
    EXPECT_EQ(quitMail.icon.value, "/Applications/Mail.app");
    EXPECT_EQ(quitMail.keywords, (std::vector<std::string>{"quit", "close", "exit"}));
    EXPECT_EQ(quitMail.accessory, std::optional<std::string>("Running"));
    EXPECT_FALSE(quitMail.isEphemeral);
    EXPECT_FALSE(quitMail.revealURL);

    const auto& forceTool = items[3];
    EXPECT_EQ(items[2].id, "quit:pid:512");
    EXPECT_EQ(forceTool.id, "forcequit:pid:512");
    EXPECT_EQ(forceTool.title, "Force Quit Tool");
    EXPECT_EQ(forceTool.subtitle,
              std::optional<std::string>("Kills it immediately — unsaved changes are lost"));
    EXPECT_EQ(forceTool.icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(forceTool.icon.value, "xmark.circle");
    EXPECT_EQ(forceTool.keywords,
              (std::vector<std::string>{"force", "kill", "unresponsive", "hung", "frozen"}));
    EXPECT_EQ(forceTool.accessory, std::optional<std::string>("Running"));
}

TEST_F(RunningAppsTest, QuitAsksTheAppToTerminateWithoutAnAlert) {
    auto mail = add(600, "com.example.mail", "Mail");
    find(RunningApps::items(), "quit:com.example.mail").run();
    EXPECT_TRUE(sim.alerts().shown.empty());
    ASSERT_EQ(ws.terminated.size(), 1u);
    EXPECT_TRUE(sameApp(ws.terminated[0], mail));
    EXPECT_TRUE(ws.forceTerminated.empty());
}

TEST_F(RunningAppsTest, ForceQuitAsksFirstAndOnlyAConfirmationKills) {
    auto mail = add(600, "com.example.mail", "Mail");
    const auto item = find(RunningApps::items(), "forcequit:com.example.mail");

    item.run();
    ASSERT_EQ(sim.alerts().shown.size(), 1u);
    const auto& alert = sim.alerts().shown[0];
    EXPECT_EQ(alert.title, "Force Quit Mail?");
    EXPECT_EQ(alert.message, "Mail will quit immediately. Any unsaved changes will be lost.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Force Quit", "Cancel"}));
    EXPECT_TRUE(ws.forceTerminated.empty());
    sim.alerts().answer(1);
    EXPECT_TRUE(ws.forceTerminated.empty());

    item.run();
    sim.alerts().answer(0);
    ASSERT_EQ(ws.forceTerminated.size(), 1u);
    EXPECT_TRUE(sameApp(ws.forceTerminated[0], mail));
    EXPECT_TRUE(ws.terminated.empty());
}

TEST_F(RunningAppsTest, AnAppThatEndedNeverTakesTheNewOwnerOfItsProcessIdentifierWithIt) {
    auto old = add(700, "com.example.old", "Old");
    const auto items = RunningApps::items();
    const auto forceQuit = find(items, "forcequit:com.example.old");
    const auto quit = find(items, "quit:com.example.old");

    forceQuit.run(); // the alert stands open while the app ends and its identifier is given again
    ws.quitApp(old);
    auto reborn = ws.makeApp(700, "com.example.new", "New");
    ws.addRunning(reborn);
    sim.alerts().answer(0);
    quit.run();

    EXPECT_TRUE(ws.forceTerminated.empty());
    EXPECT_TRUE(ws.terminated.empty());
    ASSERT_EQ(ws.runningApplications().size(), 1u);
    EXPECT_TRUE(sameApp(ws.runningApplications()[0], reborn));
}
