// The catalogue is kept between keystrokes: each of its inputs, changed, must show in the next refresh.

#include "App/VeltoController.hpp"

#include "Index/ItemSourceTesting.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace velto;

namespace {

LaunchItem item(std::string id, std::string title, LaunchItem::Kind kind = LaunchItem::Kind::command) {
    LaunchItem i;
    i.id = std::move(id);
    i.title = std::move(title);
    i.kind = kind;
    return i;
}

SimAudioDevices::Device speakers(AudioDeviceID id, std::string name) {
    SimAudioDevices::Device device;
    device.info = {id, "uid-" + std::to_string(id), std::move(name), 0, true};
    return device;
}

struct World {
    SimPlatform sim;
    RunningApp notes;
    std::unique_ptr<VeltoController> controller;

    World() {
        notes = sim.workspace().makeApp(700, std::string("com.example.notes"), "Notes");
        sim.workspace().addRunning(notes);
        sim.audioDevices().deviceList.push_back(speakers(1, "Desk Speakers"));
        sim.audioDevices().defaultOutput = 1;
        VeltoController::Components components;
        components.menuBar = std::make_unique<MenuBarIndex>(std::vector<LaunchItem>{
            item("menu:com.example.notes/Edit/Paste Special", "Paste Special", LaunchItem::Kind::menuItem)});
        controller = std::make_unique<VeltoController>(std::move(components));
        auto& settings = controller->settings();
        for (auto* setting :
             {&settings.includesShortcuts, &settings.includesScripts, &settings.includesMenuItems,
              &settings.includesSystemCommands, &settings.includesSettingsPanes,
              &settings.includesAudioOutputs, &settings.includesRunningApps}) {
            setting->set(true);
        }
        ItemSourceTesting::setItems(controller->indexer(),
                                    {item("app:/Alpha.app", "Alpha", LaunchItem::Kind::application)});
        ItemSourceTesting::setItems(controller->shortcuts(), {item("shortcut:brew", "Brew Coffee")});
        ItemSourceTesting::setItems(controller->scripts(), {item("script:/s/tidy.sh", "Tidy Downloads")});
        ItemSourceTesting::setItems(controller->panes(), {item("pane:display", "Displays")});
        settings.urlAliases.set({URLAlias("gh", "github.com")});
    }

    // Whether typing the query lists a row of this title (and subtitle, when one is given).
    bool lists(const std::string& query, const std::string& title,
               const std::optional<std::string>& subtitle = std::nullopt) {
        controller->setQuery(query);
        controller->refresh();
        for (const auto& row : controller->results().get()) {
            if (row.item.title == title && (!subtitle || row.item.subtitle == subtitle)) {
                return true;
            }
        }
        return false;
    }
};

struct Case {
    const char* input;
    std::function<void(World&)> change;
    std::string query;
    std::string title;
    std::optional<std::string> subtitle;
    bool listedAfter;
};

} // namespace

TEST(VeltoControllerCatalogueTest, EveryInputChangedShowsInTheNextRefresh) {
    const std::vector<Case> cases = {
        {"an application added",
         [](World& w) {
             ItemSourceTesting::setItems(w.controller->indexer(),
                                         {item("app:/Alpha.app", "Alpha", LaunchItem::Kind::application),
                                          item("app:/Bravo.app", "Bravo", LaunchItem::Kind::application)});
         },
         "bravo", "Bravo", std::nullopt, true},
        // The same ids: the source's observers are not told, yet the title is new.
        {"an application renamed in place",
         [](World& w) {
             ItemSourceTesting::setItems(w.controller->indexer(),
                                         {item("app:/Alpha.app", "Zulu", LaunchItem::Kind::application)});
         },
         "zulu", "Zulu", std::nullopt, true},
        {"a shortcut removed", [](World& w) { ItemSourceTesting::setItems(w.controller->shortcuts(), {}); },
         "brew", "Brew Coffee", std::nullopt, false},
        {"a script renamed",
         [](World& w) {
             ItemSourceTesting::setItems(w.controller->scripts(),
                                         {item("script:/s/tidy.sh", "Tidy Desktop")});
         },
         "tidy desk", "Tidy Desktop", std::nullopt, true},
        {"a settings pane added",
         [](World& w) {
             ItemSourceTesting::setItems(w.controller->panes(),
                                         {item("pane:display", "Displays"), item("pane:sound", "Sound")});
         },
         "sound", "Sound", std::nullopt, true},
        {"the shortcuts switched off",
         [](World& w) { w.controller->settings().includesShortcuts.set(false); }, "brew", "Brew Coffee",
         std::nullopt, false},
        {"the settings panes switched off",
         [](World& w) { w.controller->settings().includesSettingsPanes.set(false); }, "displays", "Displays",
         std::nullopt, false},
        {"an alias's address edited",
         [](World& w) { w.controller->settings().urlAliases.set({URLAlias("gh", "gitlab.com")}); }, "gh",
         "gh", std::string("https://gitlab.com"), true},
        {"an alias added",
         [](World& w) {
             w.controller->settings().urlAliases.update(
                 [](auto& list) { list.emplace_back("wiki", "wiki.org"); });
         },
         "wiki", "wiki", std::nullopt, true},
        {"the system commands switched off",
         [](World& w) { w.controller->settings().includesSystemCommands.set(false); }, "sleep display",
         "Sleep Display", std::nullopt, false},
        {"an audio output plugged in",
         [](World& w) { w.sim.audioDevices().deviceList.push_back(speakers(2, "Studio Monitor")); }, "studio",
         "Studio Monitor", std::nullopt, true},
        {"the default output changed", [](World& w) { w.sim.audioDevices().defaultOutput = std::nullopt; },
         "desk speakers", "Desk Speakers", std::string("Switch audio output"), true},
        {"the audio outputs switched off",
         [](World& w) { w.controller->settings().includesAudioOutputs.set(false); }, "desk speakers",
         "Desk Speakers", std::nullopt, false},
        {"an application launched",
         [](World& w) { w.sim.workspace().addRunning(w.sim.workspace().makeApp(701, std::nullopt, "Mail")); },
         "quit mail", "Quit Mail", std::nullopt, true},
        {"an application quit", [](World& w) { w.sim.workspace().quitApp(w.notes); }, "quit notes",
         "Quit Notes", std::nullopt, false},
        {"the running applications switched off",
         [](World& w) { w.controller->settings().includesRunningApps.set(false); }, "quit notes",
         "Quit Notes", std::nullopt, false},
        {"the menu items captured anew", [](World& w) { w.controller->menuBar().capture(nullptr); },
         "paste special", "Paste Special", std::nullopt, false},
        {"the menu items switched off",
         [](World& w) { w.controller->settings().includesMenuItems.set(false); }, "paste special",
         "Paste Special", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        World world;
        EXPECT_EQ(world.lists(c.query, c.title, c.subtitle), !c.listedAfter);
        c.change(world);
        EXPECT_EQ(world.lists(c.query, c.title, c.subtitle), c.listedAfter);
    }
}

TEST(VeltoControllerCatalogueTest, RowsOfUnchangedItemsKeepTheirRevision) {
    World world;
    world.controller->setQuery("alpha");
    const auto before = world.controller->results().get().front().item;
    ItemSourceTesting::setItems(world.controller->scripts(), {item("script:/s/other.sh", "Other")});
    world.controller->refresh();
    const auto& after = world.controller->results().get().front().item;
    EXPECT_EQ(after.id, "app:/Alpha.app");
    EXPECT_EQ(after.revision, before.revision);
    // A rescan that builds the item anew (same id) gives its row the new revision.
    auto rebuilt = item("app:/Alpha.app", "Alpha", LaunchItem::Kind::application);
    const auto revision = rebuilt.revision;
    ItemSourceTesting::setItems(world.controller->indexer(), {rebuilt});
    world.controller->refresh();
    EXPECT_EQ(world.controller->results().get().front().item.revision, revision);
}

// The old prepared texts of a large rescanned list are many small blocks: they are freed on a runner, not in
// the refresh that finds the new list. A small list's are freed at once.
TEST(VeltoControllerCatalogueTest, ALargeRescannedListsOldPreparedTextsAreFreedOnARunner) {
    World world;
    auto& runner = world.sim.simRunner(RunnerKind::userInitiated);
    runner.runAll();
    const auto appsNamed = [](const std::string& name, int count) {
        std::vector<LaunchItem> apps;
        for (int i = 0; i < count; ++i) {
            apps.push_back(item("app:/" + name + std::to_string(i) + ".app", name + " " + std::to_string(i),
                                LaunchItem::Kind::application));
        }
        return apps;
    };
    const auto deliver = [&](std::vector<LaunchItem> apps) {
        SearchEngine::PreparedCatalogue prepared(apps);
        std::weak_ptr<const SearchEngine::PreparedCatalogue::Part> part = prepared.parts().front();
        ItemSourceTesting::setItems(world.controller->indexer(), std::move(apps), std::move(prepared));
        return part;
    };

    const auto large = deliver(appsNamed("Quartz", 1500));
    EXPECT_TRUE(world.lists("quartz 14", "Quartz 14"));
    const auto next = deliver(appsNamed("Basalt", 1500));
    EXPECT_TRUE(world.lists("basalt 7", "Basalt 7"));
    EXPECT_FALSE(world.lists("quartz 14", "Quartz 14"));
    EXPECT_FALSE(large.expired()) << "freed in the refresh";
    const auto posted = runner.postedCount();
    EXPECT_GE(runner.runAll(), 1u);
    EXPECT_TRUE(large.expired());
    EXPECT_FALSE(next.expired());

    const auto small = deliver(appsNamed("Slate", 10));
    EXPECT_TRUE(world.lists("slate 3", "Slate 3"));
    runner.runAll();
    const auto smallPosted = runner.postedCount();
    deliver(appsNamed("Shale", 10));
    EXPECT_TRUE(world.lists("shale 3", "Shale 3"));
    EXPECT_TRUE(small.expired());
    EXPECT_EQ(runner.postedCount(), smallPosted) << "nothing to free apart";
    EXPECT_GT(smallPosted, posted);
}
