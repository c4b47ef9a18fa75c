#include "Index/MenuBarIndex.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;
using namespace std::chrono_literals;

namespace {

using Node = std::shared_ptr<SimAXElement>;
using Captured = MenuBarIndex::CapturedMenuItem;

constexpr int editorPid = 501;

Node element(int pid = editorPid) {
    return std::make_shared<SimAXElement>(pid);
}

Node command(const std::string& title, bool enabled = true, std::optional<std::string> key = std::nullopt,
             std::optional<std::int64_t> modifiers = std::nullopt) {
    auto node = element();
    node->set(AXName::title, AXValue{title});
    node->set(AXName::enabled, AXValue{enabled});
    if (key) {
        node->set(AXName::menuItemCmdChar, AXValue{*key});
    }
    if (modifiers) {
        node->set(AXName::menuItemCmdModifiers, AXValue{*modifiers});
    }
    return node;
}

// A separator: no title.
Node separator() {
    auto node = element();
    node->set(AXName::enabled, AXValue{false});
    return node;
}

Node menu(const std::vector<Node>& entries) {
    auto node = element();
    node->setChildren(entries);
    return node;
}

Node submenu(const std::string& title, const std::vector<Node>& entries, bool enabled = true) {
    auto node = command(title, enabled);
    node->setChildren({menu(entries)});
    return node;
}

Node menuBarItem(const std::string& title, const std::vector<Node>& entries) {
    auto node = element();
    node->set(AXName::title, AXValue{title});
    node->setChildren({menu(entries)});
    return node;
}

Node application(const std::vector<Node>& menuBarItems) {
    auto bar = element();
    bar->setChildren(menuBarItems);
    auto app = element();
    app->set(AXName::menuBar, AXValue{AXElement(bar)});
    return app;
}

std::vector<std::string> ids(const std::vector<LaunchItem>& items) {
    std::vector<std::string> list;
    for (const auto& item : items) {
        list.push_back(item.id);
    }
    return list;
}

class MenuBarIndexTest : public ::testing::Test {
protected:
    SimPlatform sim;
    SimWorkspace& ws = sim.workspace();
    SimTaskRunner& runner = sim.simRunner(RunnerKind::userInitiated);
    RunningApp editor = ws.makeApp(editorPid, "com.example.editor", "Editor", ActivationPolicy::regular,
                                   std::nullopt, "/Applications/Editor.app");

    Node newItem, openItem, pdfItem, closeItem, fileMenu, app;

    // File ▸ Export is a disabled submenu item whose menu holds an enabled command; the first menu, an
    // untitled menu and a menu-bar item with two menus are never walked.
    void build() {
        newItem = command("New", true, "n", 0);
        openItem = command("Open…");
        pdfItem = command("PDF…", true, "e", 1);
        closeItem = command("Close", true, "w");
        fileMenu = menu({newItem, separator(), openItem, command("Revert", false),
                         submenu("Export", {pdfItem, command("HTML", false)}, false), closeItem});
        auto fileBarItem = element();
        fileBarItem->set(AXName::title, AXValue{std::string("File")});
        fileBarItem->setChildren({fileMenu});
        auto twoMenus = element();
        twoMenus->set(AXName::title, AXValue{std::string("Window")});
        twoMenus->setChildren({menu({command("Minimize")}), menu({command("Zoom")})});
        app = application({
            menuBarItem("Editor", {command("About Editor")}),
            fileBarItem,
            menuBarItem("", {command("Hidden")}),
            menuBarItem("Edit",
                        {command("Undo", true, "z"),
                         submenu("Find", {command("Find…", true, "f"), command("Find Next", true, "g")})}),
            twoMenus,
        });
        sim.accessibility().setApplicationElement(editorPid, app);
    }

    void SetUp() override {
        ws.addRunning(editor);
        build();
    }

    std::vector<AXElement> fileEntries() {
        AXValue entries;
        fileMenu->copyAttributeValue(AXName::children, entries);
        return entries.asElements() ? *entries.asElements() : std::vector<AXElement>{};
    }

    std::vector<std::string> menuLog() { return sim.logging().messages("menus"); }
};

} // namespace

TEST_F(MenuBarIndexTest, WalkSkipsTheFirstMenuUntitledAndDisabledLeavesButWalksDisabledSubmenus) {
    const std::vector<Captured> expected = {
        {"New", {"File"}, {1, 0}, "⌘N"},
        {"Open…", {"File"}, {1, 2}, std::nullopt},
        {"PDF…", {"File", "Export"}, {1, 4, 0}, "⇧⌘E"},
        {"Close", {"File"}, {1, 5}, "⌘W"},
        {"Undo", {"Edit"}, {3, 0}, "⌘Z"},
        {"Find…", {"Edit", "Find"}, {3, 1, 0}, "⌘F"},
        {"Find Next", {"Edit", "Find"}, {3, 1, 1}, "⌘G"},
    };
    EXPECT_EQ(MenuBarIndex::walkSynchronously(editorPid), expected);
    EXPECT_EQ(app->messagingTimeout(), 1.0);
}

TEST_F(MenuBarIndexTest, AttributesThatCannotBeReadCountAsMissing) {
    auto hung = command("Hung");
    hung->setFailure(AXError::cannotComplete);
    auto numericTitle = element();
    numericTitle->set(AXName::title, AXValue{std::int64_t{7}});
    numericTitle->set(AXName::enabled, AXValue{true});
    auto noEnabled = element();
    noEnabled->set(AXName::title, AXValue{std::string("Unknown")});
    auto oddTypes = command("Print", true, "p");
    oddTypes->set(AXName::menuItemCmdModifiers, AXValue{std::string("shift")});
    oddTypes->set(AXName::children, AXValue{std::string("not a list")});
    sim.accessibility().setApplicationElement(
        editorPid, application({menuBarItem("Apple", {}),
                                menuBarItem("File", {hung, numericTitle, noEnabled, oddTypes})}));

    EXPECT_EQ(MenuBarIndex::walkSynchronously(editorPid),
              (std::vector<Captured>{{"Print", {"File"}, {1, 3}, "⌘P"}}));
}

TEST_F(MenuBarIndexTest, NoMenuBarGivesNothing) {
    auto bare = element();
    bare->set(AXName::menuBar, AXValue{std::string("not an element")});
    sim.accessibility().setApplicationElement(editorPid, bare);
    EXPECT_TRUE(MenuBarIndex::walkSynchronously(editorPid).empty());
    EXPECT_TRUE(MenuBarIndex::walkSynchronously(999).empty()); // no accessibility element at all
}

TEST_F(MenuBarIndexTest, WalkStopsAt1200ItemsInWalkOrder) {
    std::vector<Node> first;
    std::vector<Node> second;
    for (int i = 0; i < 700; ++i) {
        first.push_back(command("One " + std::to_string(i)));
    }
    for (int i = 0; i < 600; ++i) {
        second.push_back(command("Two " + std::to_string(i)));
    }
    sim.accessibility().setApplicationElement(
        editorPid,
        application({menuBarItem("Apple", {}), menuBarItem("A", first), menuBarItem("B", second)}));

    const auto items = MenuBarIndex::walkSynchronously(editorPid);
    ASSERT_EQ(items.size(), 1200u);
    EXPECT_EQ(items.front().title, "One 0");
    EXPECT_EQ(items[699].title, "One 699");
    EXPECT_EQ(items.back().title, "Two 499");
    EXPECT_EQ(second[500]->messageCount(), 0u);
}

TEST_F(MenuBarIndexTest, WalkReadsFiveMenuLevels) {
    // Level n holds "Leaf n" and the submenu item leading to level n + 1.
    Node sixth = menu({command("Too deep")});
    auto level6 = command("Level 6");
    level6->setChildren({sixth});
    Node deeper = level6;
    for (int n = 5; n >= 2; --n) {
        auto item = command("Level " + std::to_string(n));
        item->setChildren({menu({command("Leaf " + std::to_string(n)), deeper})});
        deeper = item;
    }
    sim.accessibility().setApplicationElement(
        editorPid, application({menuBarItem("Apple", {}), menuBarItem("Deep", {command("Leaf 1"), deeper})}));

    std::vector<std::string> titles;
    for (const auto& item : MenuBarIndex::walkSynchronously(editorPid)) {
        titles.push_back(item.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Leaf 1", "Leaf 2", "Leaf 3", "Leaf 4", "Leaf 5"}));
    EXPECT_EQ(sixth->messageCount(), 0u);
}

TEST(MenuBarIndexShortcut, GlyphTable) {
    struct Case {
        std::optional<std::string> character;
        std::optional<std::int64_t> modifiers;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"n", 0, "⌘N"},   {"n", 1, "⇧⌘N"},       {"x", 8, "X"},
        {"t", 6, "⌃⌥⌘T"}, {"k", 15, "⌃⌥⇧K"},     {"n", std::nullopt, "⌘N"},
        {"é", 2, "⌥⌘É"},  {"", 0, std::nullopt}, {std::nullopt, 1, std::nullopt},
        {"4", 12, "⌃4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuBarIndex::shortcut(c.character, c.modifiers), c.expected)
            << c.character.value_or("(none)") << " " << c.modifiers.value_or(-1);
    }
}

TEST_F(MenuBarIndexTest, CaptureMakesOneItemPerCommand) {
    MenuBarIndex index;
    int changes = 0;
    int emitted = 0;
    index.onIndexChanged = [&] { ++changes; };
    auto subscription = index.itemsChanged.connect([&](const std::vector<LaunchItem>&) { ++emitted; });

    index.capture(editor);
    EXPECT_TRUE(index.items().empty());
    EXPECT_EQ(runner.pendingCount(), 1u);
    sim.runUntilIdle();

    EXPECT_EQ(ids(index.items()), (std::vector<std::string>{
                                      "menu:com.example.editor:File▸New",
                                      "menu:com.example.editor:File▸Open…",
                                      "menu:com.example.editor:File▸Export▸PDF…",
                                      "menu:com.example.editor:File▸Close",
                                      "menu:com.example.editor:Edit▸Undo",
                                      "menu:com.example.editor:Edit▸Find▸Find…",
                                      "menu:com.example.editor:Edit▸Find▸Find Next",
                                  }));
    const auto& pdf = index.items()[2];
    EXPECT_EQ(pdf.title, "PDF…");
    EXPECT_EQ(pdf.subtitle, "Editor ▸ File ▸ Export");
    EXPECT_EQ(pdf.kind, LaunchItem::Kind::menuItem);
    EXPECT_EQ(pdf.icon.type, LaunchItem::Icon::Type::file);
    EXPECT_EQ(pdf.icon.value, "/Applications/Editor.app");
    EXPECT_EQ(pdf.keywords, (std::vector<std::string>{"File", "Export", "Editor"}));
    EXPECT_EQ(pdf.accessory, "⇧⌘E");
    EXPECT_FALSE(pdf.isEphemeral);
    EXPECT_FALSE(pdf.revealURL);
    EXPECT_EQ(index.items()[1].accessory, "Menu");
    EXPECT_EQ(menuLog(), (std::vector<std::string>{"Captured 7 menu items from Editor"}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(emitted, 1);
}

TEST_F(MenuBarIndexTest, ApplicationWithoutBundleIdentifierOrName) {
    ws.setOwnProcessIdentifier(1);
    auto nameless = ws.makeApp(4242, std::nullopt, "");
    ws.addRunning(nameless);
    sim.accessibility().setApplicationElement(
        4242, application({menuBarItem("Apple", {}), menuBarItem("File", {command("New")})}));
    MenuBarIndex index;
    index.capture(nameless);
    sim.runUntilIdle();

    ASSERT_EQ(index.items().size(), 1u);
    const auto& item = index.items()[0];
    EXPECT_EQ(item.id, "menu:pid:4242:File▸New");
    EXPECT_EQ(item.subtitle, "App ▸ File");
    EXPECT_EQ(item.icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(item.icon.value, "filemenu.and.selection");
    EXPECT_EQ(menuLog(), (std::vector<std::string>{"Captured 1 menu items from App"}));
}

TEST_F(MenuBarIndexTest, NothingIsCapturedWithoutTrustFromItselfOrWithoutAnApplication) {
    auto self = ws.makeApp(ws.currentProcessIdentifier(), "app.velto.Velto", "Velto");
    struct Case {
        const char* name;
        RunningApp frontmost;
        bool trusted;
    };
    for (const auto& c : {Case{"not trusted", editor, false}, Case{"itself", self, true},
                          Case{"no application", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        sim.accessibility().setTrusted(true);
        MenuBarIndex index;
        index.capture(editor);
        sim.runUntilIdle();
        ASSERT_EQ(index.items().size(), 7u);
        const auto logged = menuLog().size();

        sim.accessibility().setTrusted(c.trusted);
        index.capture(c.frontmost);
        EXPECT_TRUE(index.items().empty());
        EXPECT_EQ(runner.pendingCount(), 0u);
        sim.runUntilIdle();
        EXPECT_TRUE(index.items().empty());
        EXPECT_EQ(menuLog().size(), logged);
    }
}

TEST_F(MenuBarIndexTest, OnlyTheNewestCaptureApplies) {
    MenuBarIndex index;
    int changes = 0;
    index.onIndexChanged = [&] { ++changes; };

    // A walk that finishes after a newer capture started is dropped on arrival.
    index.capture(editor);
    runner.runTask(0);
    index.capture(editor);
    sim.executor().runUntilIdle();
    EXPECT_TRUE(index.items().empty());
    EXPECT_TRUE(menuLog().empty());
    EXPECT_EQ(changes, 0);

    // Out of order: the newer walk finishes first; the older one, already stale, does not even start.
    fileMenu->setChildren({newItem});
    index.capture(editor);
    runner.runTask(1);
    sim.executor().runUntilIdle();
    EXPECT_EQ(index.items().size(), 4u);
    const auto messages = app->messageCount();
    runner.runTask(0);
    EXPECT_EQ(app->messageCount(), messages);
    sim.executor().runUntilIdle();
    EXPECT_EQ(index.items().size(), 4u);
    EXPECT_EQ(menuLog(), (std::vector<std::string>{"Captured 4 menu items from Editor"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(MenuBarIndexTest, AWalkOvertakenMidwayStopsReading) {
    MenuBarIndex index;
    bool reopened = false;
    newItem->setOnMessage([&](const std::string&) {
        if (!reopened) {
            reopened = true;
            index.capture(editor); // the launcher opened again while the first walk is reading
        }
    });
    index.capture(editor);
    runner.runTask(0);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(openItem->messageCount(), 0u);
    EXPECT_EQ(pdfItem->messageCount(), 0u);

    sim.runUntilIdle();
    EXPECT_EQ(index.items().size(), 7u);
    EXPECT_EQ(menuLog(), (std::vector<std::string>{"Captured 7 menu items from Editor"}));
}

TEST_F(MenuBarIndexTest, AnotherApplicationClearsAtOnceTheSameOneKeepsItsItems) {
    MenuBarIndex index;
    index.capture(editor);
    sim.runUntilIdle();
    ASSERT_EQ(index.items().size(), 7u);

    index.capture(editor);
    EXPECT_EQ(index.items().size(), 7u); // until the new walk replaces them

    auto mail = ws.makeApp(502, "com.example.mail", "Mail");
    ws.addRunning(mail);
    int emitted = 0;
    auto subscription = index.itemsChanged.connect([&](const std::vector<LaunchItem>&) { ++emitted; });
    index.capture(mail);
    EXPECT_TRUE(index.items().empty());
    EXPECT_EQ(emitted, 1);
}

TEST_F(MenuBarIndexTest, ObserversHearOnlyOfNewIdentifiersButTheItemsAreFresh) {
    MenuBarIndex index;
    index.capture(editor);
    sim.runUntilIdle();
    int emitted = 0;
    int changes = 0;
    index.onIndexChanged = [&] { ++changes; };
    auto subscription = index.itemsChanged.connect([&](const std::vector<LaunchItem>&) { ++emitted; });

    newItem->set(AXName::menuItemCmdModifiers, AXValue{std::int64_t{1}});
    index.capture(editor);
    sim.runUntilIdle();
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(index.items()[0].accessory, "⇧⌘N");
}

TEST_F(MenuBarIndexTest, AnApplicationThatStopsAnsweringGivesNoItems) {
    MenuBarIndex index;
    index.capture(editor);
    sim.runUntilIdle();
    app->setFailure(AXError::cannotComplete);
    index.capture(editor);
    sim.runUntilIdle();
    EXPECT_TRUE(index.items().empty());
    EXPECT_EQ(menuLog().back(), "Captured 0 menu items from Editor");
}

TEST_F(MenuBarIndexTest, AWalkEndsAtItsDeadlineWithWhatItFound) {
    // Every entry of the File menu takes a second to answer.
    for (const auto& entry : fileEntries()) {
        std::static_pointer_cast<SimAXElement>(entry)->setOnMessage(
            [this](const std::string&) { sim.executor().advance(1s); });
    }
    MenuBarIndex index;
    index.capture(editor);
    sim.runUntilIdle();

    // New answered by 1 s, the separator by 2 s, Open… by 3 s: the deadline; the rest is never asked.
    EXPECT_EQ(ids(index.items()), (std::vector<std::string>{"menu:com.example.editor:File▸New",
                                                            "menu:com.example.editor:File▸Open…"}));
    EXPECT_EQ(closeItem->messageCount(), 0u);
    EXPECT_EQ(menuLog(), (std::vector<std::string>{"Captured 2 menu items from Editor"}));
}

TEST_F(MenuBarIndexTest, RunningAnItemPressesItAfterTheDelay) {
    MenuBarIndex index;
    index.capture(editor);
    sim.runUntilIdle();
    index.items()[2].run();

    sim.advance(119ms);
    EXPECT_TRUE(pdfItem->performedActions().empty());
    sim.advance(1ms);
    EXPECT_EQ(pdfItem->performedActions(), (std::vector<std::string>{"AXPress"}));
    EXPECT_EQ(sim.logging().entries().size(), 1u); // only the capture line
}

TEST_F(MenuBarIndexTest, PressFindsARearrangedItemByTitle) {
    MenuBarIndex index;
    index.capture(editor);
    sim.runUntilIdle();
    auto inserted = command("Duplicate");
    auto list = fileEntries();
    list.insert(list.begin(), inserted);
    fileMenu->set(AXName::children, AXValue{list});

    index.items()[3].run(); // Close, captured at position 5, now at 6
    sim.advance(120ms);
    EXPECT_EQ(closeItem->performedActions(), (std::vector<std::string>{"AXPress"}));
    EXPECT_TRUE(inserted->performedActions().empty());
    EXPECT_EQ(menuLog().size(), 1u);
}

TEST_F(MenuBarIndexTest, PressPrefersThePositionAmongEqualTitles) {
    auto first = command("Close");
    auto second = command("Close");
    sim.accessibility().setApplicationElement(
        editorPid, application({menuBarItem("Apple", {}), menuBarItem("Window", {first, second})}));
    MenuBarIndex index;
    index.capture(editor);
    sim.runUntilIdle();
    ASSERT_EQ(index.items().size(), 2u);

    index.items()[1].run();
    sim.advance(120ms);
    EXPECT_TRUE(first->performedActions().empty());
    EXPECT_EQ(second->performedActions(), (std::vector<std::string>{"AXPress"}));
}

TEST_F(MenuBarIndexTest, APressThatGoesNowhereLogsTheApplicationAndDepthOnly) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"item removed", [&] { fileMenu->setChildren({newItem}); }},
        {"action fails", [&] { pdfItem->setActionResult(AXName::press, AXError::cannotComplete); }},
        {"submenu gone",
         [&] {
             auto list = fileEntries();
             list[4] = command("Export");
             fileMenu->set(AXName::children, AXValue{list});
         }},
        {"application gone", [&] { app->setFailure(AXError::invalidElement); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        MenuBarIndex index;
        index.capture(editor);
        sim.runUntilIdle();
        ASSERT_EQ(index.items()[2].title, "PDF…");
        const auto before = sim.logging().entries().size();
        c.change();
        index.items()[2].run();
        sim.advance(120ms);

        const auto log = sim.logging().entries();
        ASSERT_EQ(log.size(), before + 1);
        EXPECT_EQ(log.back().level, LogLevel::error);
        EXPECT_EQ(log.back().category, "menus");
        // Menu titles can carry document names: none of them is written.
        EXPECT_EQ(log.back().message, "Menu press went nowhere: Editor, depth 3");
    }
}
