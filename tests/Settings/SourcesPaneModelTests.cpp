#include "Settings/SourcesPaneModel.hpp"

#include "App/ControllerTestSupport.hpp"
#include "Base/Text.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Index/ScriptsIndex.hpp"
#include "Platform/Linux/LinuxProcesses.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Support/Shell.hpp"

#include "FollowUpLog.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace velto;

namespace {

LaunchItem item(const std::string& id, const std::string& title) {
    LaunchItem made;
    made.id = id;
    made.title = title;
    return made;
}

std::vector<LaunchItem> items(const std::string& prefix, int count) {
    std::vector<LaunchItem> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(item(prefix + std::to_string(i), prefix + " " + std::to_string(i)));
    }
    return list;
}

std::vector<ScriptCommand> commands(int count) {
    std::vector<ScriptCommand> list;
    for (int i = 0; i < count; ++i) {
        ScriptCommand command;
        command.name = "Script " + std::to_string(i);
        command.url = "/scripts/s" + std::to_string(i);
        list.push_back(command);
    }
    return list;
}

} // namespace

namespace velto {
void PrintTo(const SourcesPaneModel::Status& status, std::ostream* out) {
    *out << (status.isScanning ? "scanning, " : "idle, ") << status.text;
}
} // namespace velto

namespace {

class SourcesPaneModelTest : public ::testing::Test {
protected:
    SimPlatform sim;
    std::string home = sim.fileSystem().homeDirectory();
    std::unique_ptr<VeltoController> controller = std::make_unique<VeltoController>();
    FollowUpLog log;
    SourcesPaneModel model{*controller, log.followUp()};

    std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace

TEST_F(SourcesPaneModelTest, EachControlWritesItsSettingAndRunsItsFollowUp) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> followUps; // once the tasks it started are done
    };
    const Case cases[] = {
        {"remove a folder", [&] { model.removeFolder(home + "/A"); }, {"applySettings"}},
        {"add a new folder", [&] { model.addFolders({home + "/New"}); }, {"applySettings"}},
        {"add only listed folders",
         [&] {
             model.addFolders({home + "/A", home + "/B"});
         },
         {}},
        {"rescan", [&] { model.rescan(); }, {"refresh"}},
        {"a source switch",
         [&] { model.setIncluded(&VeltoSettings::includesAudioOutputs, false); },
         {"refresh"}},
        {"user scripts", [&] { model.setIncluded(&VeltoSettings::includesScripts, false); }, {"refresh"}},
        {"open the scripts folder", [&] { model.openScriptsFolder(); }, {}},
        {"add the example script", [&] { model.addExampleScript(); }, {"refresh"}},
        {"forget the learned order", [&] { model.forgetLearnedOrder(); }, {"refresh"}},
    };
    for (const auto& c : cases) {
        controller->settings().extraDirectories.set({home + "/A", home + "/B"});
        sim.runUntilIdle();
        log.calls.clear();
        c.act();
        sim.runUntilIdle();
        EXPECT_EQ(log.calls, c.followUps) << c.name;
    }
}

TEST_F(SourcesPaneModelTest, RescansRefreshOnlyWhenTheirScanHasEnded) {
    model.rescan();
    model.addExampleScript();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(controller->indexer().isScanning()());
    sim.runUntilIdle();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"refresh", "refresh"}));
}

TEST_F(SourcesPaneModelTest, RemovingAFolderDropsEveryEntryOfItsPathInOneWrite) {
    auto& folders = controller->settings().extraDirectories;
    folders.set({home + "/A", "/opt/apps", home + "/A", home + "/B"});
    const auto writes = sim.userDefaults().writeCount();
    model.removeFolder(home + "/A");
    EXPECT_EQ(folders(), (std::vector<std::string>{"/opt/apps", home + "/B"}));
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1);
    EXPECT_EQ(log.calls, std::vector<std::string>{"applySettings"});
}

TEST_F(SourcesPaneModelTest, AddingFoldersAppendsTheNewOnesInTheChosenOrderInOneWrite) {
    auto& folders = controller->settings().extraDirectories;
    folders.set({home + "/A"});
    const auto writes = sim.userDefaults().writeCount();
    EXPECT_TRUE(model.addFolders({home + "/Z", home + "/A", home + "/C"}));
    EXPECT_EQ(folders(), (std::vector<std::string>{home + "/A", home + "/Z", home + "/C"}));
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1);
    EXPECT_EQ(log.calls, std::vector<std::string>{"applySettings"});

    // Nothing new (exact text: a trailing slash would be another path, as the chooser never gives one).
    EXPECT_FALSE(model.addFolders({home + "/A", home + "/C"}));
    EXPECT_FALSE(model.addFolders({}));
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1);
    EXPECT_EQ(log.calls, std::vector<std::string>{"applySettings"});
}

TEST_F(SourcesPaneModelTest, FolderRowsShowTheHomeFolderAsATildeOnWholeComponentsOnly) {
    struct Case {
        std::string path;
        std::string shown;
    };
    const Case cases[] = {
        {home, "~"},
        {home + "/", "~"},
        {home + "/Apps", "~/Apps"},
        {home + "/Apps/Games", "~/Apps/Games"},
        // A sibling whose name merely begins with the home folder's: with home /home/al, /home/alice/Apps.
        {home + "ice/Apps", home + "ice/Apps"},
        {"/opt/apps", "/opt/apps"},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        paths.push_back(c.path);
    }
    controller->settings().extraDirectories.set(paths);
    const auto rows = model.folders();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].path, cases[i].path);
        EXPECT_EQ(rows[i].displayPath, cases[i].shown) << cases[i].path;
    }
}

TEST_F(SourcesPaneModelTest, ApplicationStatusReadsScanningDuringAScanAndTheCountOtherwise) {
    using Status = SourcesPaneModel::Status;
    EXPECT_EQ(model.applicationStatus(), (Status{false, "0 applications"}));
    ItemSourceTesting::setItems(controller->indexer(), items("app:", 1));
    EXPECT_EQ(model.applicationStatus(), (Status{false, "1 application"}));
    ItemSourceTesting::setItems(controller->indexer(), items("app:", 12));
    EXPECT_EQ(model.applicationStatus(), (Status{false, "12 applications"}));

    addApplicationBundle(sim, home + "/Applications", "Zebra");
    controller->reindex(false); // gives the indexer its folders, as the start-up does
    sim.runUntilIdle();
    addApplicationBundle(sim, home + "/Applications", "Yak");
    model.rescan();
    EXPECT_EQ(model.applicationStatus(), (Status{true, "Scanning\u2026"}));
    sim.runUntilIdle();
    EXPECT_EQ(model.applicationStatus(), (Status{false, "2 applications"}));
}

TEST_F(SourcesPaneModelTest, SwitchesInTheirOrderWithTheirDescriptions) {
    ItemSourceTesting::setItems(controller->shortcuts(), items("shortcut:", 1));
    ItemSourceTesting::setItems(controller->panes(), items("pane:", 0));
    ItemSourceTesting::setCommands(controller->scripts(), commands(3));
    controller->settings().includesAudioOutputs.set(false);
    controller->settings().includesScripts.set(false);

    using Toggle = SourcesPaneModel::Toggle;
    const std::vector<Toggle> expected = {
        {"Current app's menu items", "Search and run the frontmost app's menu commands", true},
        {"Shortcuts", "1 shortcut found", true},
        {"System commands", "Sleep, restart, lock, radios, appearance", true},
        {"Desktop settings panes", "0 panes found", true},
        {"Audio output devices", "Switch where sound goes", false},
        {"Running apps", "Quit and Force Quit commands", true},
    };
    std::vector<Toggle> shown;
    for (const auto& source : SourcesPaneModel::sources()) {
        shown.push_back(model.toggle(source));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(model.toggle(SourcesPaneModel::scriptsSource()),
              (Toggle{"User scripts", "3 scripts found", false}));
}

TEST_F(SourcesPaneModelTest, CountTexts) {
    struct Case {
        int n;
        std::string shortcuts, panes, scripts;
    };
    const Case cases[] = {
        {0, "0 shortcuts found", "0 panes found", "0 scripts found"},
        {1, "1 shortcut found", "1 pane found", "1 script found"},
        {2, "2 shortcuts found", "2 panes found", "2 scripts found"},
        {21, "21 shortcuts found", "21 panes found", "21 scripts found"},
    };
    for (const auto& c : cases) {
        ItemSourceTesting::setItems(controller->shortcuts(), items("shortcut:", c.n));
        ItemSourceTesting::setItems(controller->panes(), items("pane:", c.n));
        ItemSourceTesting::setCommands(controller->scripts(), commands(c.n));
        EXPECT_EQ(model.shortcutsCountDescription(), c.shortcuts);
        EXPECT_EQ(model.panesCountDescription(), c.panes);
        EXPECT_EQ(model.scriptsCountDescription(), c.scripts);
    }
}

TEST_F(SourcesPaneModelTest, ShortcutsAndScriptsReadLoadingWhileTheyScanThePanesNever) {
    ItemSourceTesting::setItems(controller->panes(), items("pane:", 2));
    controller->shortcuts().rescan();
    controller->scripts().rescan();
    controller->panes().rescan();
    EXPECT_EQ(model.shortcutsCountDescription(), "Loading\u2026");
    EXPECT_EQ(model.scriptsCountDescription(), "Loading\u2026");
    EXPECT_EQ(model.panesCountDescription(), "2 panes found");
    sim.runUntilIdle();
    EXPECT_EQ(model.shortcutsCountDescription(), "0 shortcuts found");
    EXPECT_EQ(model.scriptsCountDescription(), "0 scripts found");
}

TEST_F(SourcesPaneModelTest, TheObserverHearsOfEachChangeOfWhatThePaneShowsUntilItLetsGo) {
    int changes = 0;
    auto subscription = model.observe([&] { ++changes; });
    controller->settings().extraDirectories.set({home + "/A"});
    EXPECT_EQ(changes, 1);
    controller->settings().includesShortcuts.set(false);
    EXPECT_EQ(changes, 2);
    controller->settings().includesShortcuts.set(false); // no change
    EXPECT_EQ(changes, 2);
    ItemSourceTesting::setItems(controller->panes(), items("pane:", 2));
    EXPECT_EQ(changes, 3);
    ItemSourceTesting::setCommands(controller->scripts(), commands(1));
    EXPECT_EQ(changes, 4);
    controller->indexer().rescan();
    sim.runUntilIdle();
    EXPECT_EQ(changes, 6); // the scan's start and end; it found nothing new
    subscription.reset();
    controller->settings().extraDirectories.set({});
    EXPECT_EQ(changes, 6);
}

TEST_F(SourcesPaneModelTest, TheScriptsFolderIsCreatedAndOpened) {
    const auto folder = ScriptsIndex::directory();
    ASSERT_FALSE(std::filesystem::exists(folder));
    model.openScriptsFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(sim.workspace().openedFiles, std::vector<std::string>{folder});
}

TEST_F(SourcesPaneModelTest, TheScriptsFolderIsOpenedEvenWhenItCannotBeMade) {
    // A file where the Velto folder would be: the folder cannot be made, the open is still asked for.
    const auto velto = std::filesystem::path(ScriptsIndex::directory()).parent_path();
    std::filesystem::create_directories(velto.parent_path());
    std::ofstream(velto) << "in the way";
    model.openScriptsFolder();
    EXPECT_EQ(sim.workspace().openedFiles, std::vector<std::string>{ScriptsIndex::directory()});
}

TEST_F(SourcesPaneModelTest, AFreshExampleScriptIsWrittenExecutableRevealedAndListed) {
    const auto path = SourcesPaneModel::exampleScriptPath();
    EXPECT_EQ(path, sim.fileSystem().applicationSupportDirectory() + "/Velto/Scripts/hello-velto");
    model.addExampleScript();
    const auto text = readFile(path);
    EXPECT_EQ(text.size(), 620u); // bytes
    EXPECT_EQ(Text::characterCount(text), 615u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_EQ(text.substr(0, 12), "#!/bin/bash\n");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms(0755)); // rwxr-xr-x
    EXPECT_EQ(sim.workspace().revealed, std::vector<std::vector<std::string>>{{path}});

    sim.runUntilIdle();
    const auto& listed = controller->scripts().commands()();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "Hello Velto");
    EXPECT_EQ(listed[0].keyword, std::optional<std::string>("hello"));
    EXPECT_EQ(listed[0].icon, std::optional<std::string>("\U0001F44B"));
    EXPECT_EQ(listed[0].detail, std::optional<std::string>("Says hello, or echoes what you pass it"));
    EXPECT_EQ(model.scriptsCountDescription(), "1 script found");
}

TEST_F(SourcesPaneModelTest, TheExampleScriptRunsOnThisSystem) {
    // Started by its own first line, as the scripts runner starts it: the interpreter must be installed.
    LinuxProcesses real{std::chrono::seconds(5)};
    sim.processes().setFallback(&real);
    model.addExampleScript();
    const auto path = SourcesPaneModel::exampleScriptPath();
    EXPECT_EQ(Shell::runSynchronously(path, {}), (Shell::Result{0, "Hello from Velto!"}));
    EXPECT_EQ(Shell::runSynchronously(path, {"Al"}), (Shell::Result{0, "Hello, Al!"}));
    EXPECT_EQ(Shell::runSynchronously(path, {""}), (Shell::Result{0, "Hello from Velto!"}));
}

TEST_F(SourcesPaneModelTest, WhateverIsAlreadyAtTheExampleScriptsPathIsLeftAlone) {
    const auto path = SourcesPaneModel::exampleScriptPath();
    const std::function<void()> makers[] = {
        [&] {
            std::ofstream(path) << "#!/bin/sh\necho mine\n";
            std::filesystem::permissions(path, std::filesystem::perms(0644));
        },
        [&] { std::filesystem::create_directory(path); },
        [&] { std::filesystem::create_symlink(path + ".gone", path); },
    };
    for (const auto& make : makers) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(ScriptsIndex::directory());
        make();
        const auto before = std::filesystem::symlink_status(path);
        const auto contents = std::filesystem::is_regular_file(before) ? readFile(path) : "";
        sim.workspace().revealed.clear();
        log.calls.clear();

        model.addExampleScript();
        sim.runUntilIdle();
        const auto after = std::filesystem::symlink_status(path);
        EXPECT_EQ(after.type(), before.type());
        EXPECT_EQ(after.permissions(), before.permissions());
        if (std::filesystem::is_regular_file(after)) {
            EXPECT_EQ(readFile(path), contents);
        }
        EXPECT_FALSE(std::filesystem::exists(path + ".gone"));
        EXPECT_EQ(sim.workspace().revealed, std::vector<std::vector<std::string>>{{path}});
        EXPECT_EQ(log.calls, std::vector<std::string>{"refresh"});
    }
}

TEST_F(SourcesPaneModelTest, ForgettingTheLearnedOrderEmptiesTheUsageAndTheHistory) {
    controller->usage().record("app:one", "on");
    controller->queryHistory().record("on");
    model.forgetLearnedOrder();
    EXPECT_TRUE(controller->usage().records().empty());
    EXPECT_TRUE(controller->usage().bindings().empty());
    EXPECT_EQ(controller->usage().boost("app:one", "on"), 0.0);
    EXPECT_TRUE(controller->queryHistory().entries().empty());
    EXPECT_EQ(sim.userDefaults().storedValue("query.history"), PropertyValue(PropertyArray{}));
    EXPECT_EQ(log.calls, std::vector<std::string>{"refresh"});
}

// With the controller's own follow-ups: what the user sees change.

TEST(SourcesPaneWithTheControllerTest, AnAddedFolderIsSearchedAndARemovedOneIsNot) {
    SimPlatform sim;
    const auto extra = sim.fileSystem().homeDirectory() + "/Extra";
    addApplicationBundle(sim, extra, "Zebra");
    VeltoController controller;
    SourcesPaneModel model(controller);
    controller.setQuery("zebra");
    sim.runUntilIdle();
    ASSERT_TRUE(resultIds(controller).empty() || controller.results()().front().item.title != "Zebra");

    model.addFolders({extra});
    sim.runUntilIdle();
    ASSERT_FALSE(controller.results()().empty());
    EXPECT_EQ(controller.results()().front().item.title, "Zebra");

    model.removeFolder(extra);
    sim.runUntilIdle();
    for (const auto& row : controller.results()()) {
        EXPECT_NE(row.item.title, "Zebra");
    }
}

TEST(SourcesPaneWithTheControllerTest, ASwitchedOffSourceComesBackWithItsLearnedOrder) {
    SimPlatform sim;
    VeltoController controller;
    SourcesPaneModel model(controller);
    ItemSourceTesting::setItems(
        controller.panes(),
        {item("pane:displays", "Displays"), item("pane:display-calibration", "Display Calibration")});
    controller.usage().record("pane:display-calibration", "disp");
    controller.setQuery("disp");
    ASSERT_FALSE(controller.results()().empty());
    EXPECT_EQ(controller.results()().front().item.id, "pane:display-calibration");

    model.setIncluded(&VeltoSettings::includesSettingsPanes, false);
    for (const auto& row : controller.results()()) {
        EXPECT_NE(row.item.id.rfind("pane:", 0), 0u) << row.item.id;
    }
    model.setIncluded(&VeltoSettings::includesSettingsPanes, true);
    ASSERT_FALSE(controller.results()().empty());
    EXPECT_EQ(controller.results()().front().item.id, "pane:display-calibration");
}
