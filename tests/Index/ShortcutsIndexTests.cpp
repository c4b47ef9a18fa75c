#include "Index/ShortcutsIndex.hpp"

#include "Commands/SystemActions.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

constexpr const char* uuid1 = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
constexpr const char* uuid2 = "0b1c2d3e-4f50-6172-8394-a5b6c7d8e9f0";

using Entry = ShortcutsIndex::Entry;

Entry named(std::string name) {
    return {std::move(name), std::nullopt};
}
Entry identified(std::string name, std::string id) {
    return {std::move(name), std::move(id)};
}

std::string line(const std::string& name, const std::string& id) {
    return name + " (" + id + ")";
}

std::vector<std::string> ids(const ShortcutsIndex& index) {
    std::vector<std::string> result;
    for (const auto& item : index.items()()) {
        result.push_back(item.id);
    }
    return result;
}

ProcessResult finished(int status, std::string output) {
    ProcessResult result;
    result.started = true;
    result.status = status;
    result.standardOutput = std::move(output);
    return result;
}

} // namespace

TEST(ShortcutsIndexTest, ParsesNamesAndIdentifiers) {
    struct Case {
        const char* name;
        std::string output;
        std::vector<Entry> entries;
    };
    const std::string u1 = uuid1;
    const std::string u2 = uuid2;
    const Case cases[] = {
        {"name and identifier", line("Morning", u1), {identified("Morning", u1)}},
        {"only the last parenthesis counts", line("Say (hi) there", u1), {identified("Say (hi) there", u1)}},
        {"a parenthesized word is part of the name", "Resize (fast)", {named("Resize (fast)")}},
        {"a short identifier is no identifier",
         "Bad (" + u1.substr(1) + ")",
         {named("Bad (" + u1.substr(1) + ")")}},
        {"spaces inside the parentheses", "Bad ( " + u1 + " )", {named("Bad ( " + u1 + " )")}},
        {"an identifier alone names nothing", "(" + u1 + ")", {}},
        {"spaces and tabs around", " \t" + line("Padded", u1) + " \t", {identified("Padded", u1)}},
        {"no space before the parenthesis", "Tight(" + u1 + ")", {identified("Tight", u1)}},
        {"lower-case identifier kept as printed", line("Lower", u2), {identified("Lower", u2)}},
        {"a lone closing parenthesis", ")", {named(")")}},
        {"no closing parenthesis at the end", line("Open", u1) + " x", {named(line("Open", u1) + " x")}},
        {"blank lines give nothing", "\n  \n\t\n", {}},
        {"empty output", "", {}},
        {"same name, two identifiers",
         line("Twin", u1) + "\n" + line("Twin", u2),
         {identified("Twin", u1), identified("Twin", u2)}},
        {"the tool's order is kept", "Zeta\nAlpha\nMid", {named("Zeta"), named("Alpha"), named("Mid")}},
        {"carriage return and line feed",
         line("One", u1) + "\r\n" + "Two\r\n",
         {identified("One", u1), named("Two")}},
        {"every line break",
         "A\vB\fC\rD\xC2\x85"
         "E\xE2\x80\xA8"
         "F\xE2\x80\xA9G",
         {named("A"), named("B"), named("C"), named("D"), named("E"), named("F"), named("G")}},
        {"no-break space trimmed, inner text kept",
         "\xC2\xA0"
         "Caf\xC3\xA9  au lait\xC2\xA0",
         {named("Caf\xC3\xA9  au lait")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutsIndex::parse(c.output), c.entries) << c.name;
    }
}

TEST(ShortcutsIndexTest, ListsWithATimeOutAndBuildsItemsInTheToolsOrder) {
    SimPlatform sim;
    sim.processes().setResult(ShortcutsIndex::toolPath, 0,
                              line("Zeta", uuid1) + "\nResize (fast)\n" + line("Alpha", uuid2) + "\n");
    ShortcutsIndex index;
    EXPECT_FALSE(index.lastScanSucceeded());
    bool done = false;
    index.rescan([&] { done = true; });
    EXPECT_TRUE(index.isScanning()());
    sim.runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(index.isScanning()());
    EXPECT_TRUE(index.lastScanSucceeded());

    auto requests = sim.processes().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].executable, "/usr/bin/shortcuts");
    EXPECT_EQ(requests[0].arguments, (std::vector<std::string>{"list", "--show-identifiers"}));
    EXPECT_EQ(requests[0].timeout, seconds(10));

    EXPECT_EQ(ids(index),
              (std::vector<std::string>{std::string("shortcut:") + uuid1, "shortcut:Resize (fast)",
                                        std::string("shortcut:") + uuid2}));
    const auto& item = index.items()()[0];
    EXPECT_EQ(item.title, "Zeta");
    EXPECT_FALSE(item.subtitle);
    EXPECT_EQ(item.kind, LaunchItem::Kind::command);
    EXPECT_EQ(item.icon.type, LaunchItem::Icon::Type::symbol);
    EXPECT_EQ(item.icon.value, "square.stack.3d.down.right.fill");
    EXPECT_EQ(item.keywords, std::vector<std::string>{"shortcut"});
    EXPECT_EQ(item.accessory, "Shortcut");
    EXPECT_FALSE(item.isEphemeral);
    EXPECT_FALSE(item.revealURL);
}

TEST(ShortcutsIndexTest, AFailedListingEmptiesTheListAndSaysSo) {
    struct Case {
        const char* name;
        std::optional<ProcessResult> result; // none: the tool is not there
    };
    ProcessResult timedOut = finished(0, line("Late", uuid1));
    timedOut.timedOut = true;
    const Case cases[] = {
        {"non-zero status, whatever the output", finished(1, line("Morning", uuid1))},
        {"the tool is missing", std::nullopt},
        {"the listing hung and was cut off", timedOut},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        sim.processes().setResult(ShortcutsIndex::toolPath, 0, line("Earlier", uuid2));
        ShortcutsIndex index;
        index.rescan();
        sim.runUntilIdle();
        ASSERT_EQ(index.items().size(), 1u) << c.name;

        if (c.result) {
            sim.processes().setHandler(ShortcutsIndex::toolPath,
                                       [r = *c.result](const ProcessRequest&) { return r; });
        } else {
            sim.processes().setHandler(ShortcutsIndex::toolPath,
                                       [](const ProcessRequest&) { return ProcessResult{}; });
        }
        index.rescan();
        sim.runUntilIdle();
        EXPECT_TRUE(index.items().empty()) << c.name;
        EXPECT_FALSE(index.lastScanSucceeded()) << c.name;
        EXPECT_FALSE(index.isScanning()()) << c.name;
    }
}

TEST(ShortcutsIndexTest, ListingsWaitForEachOtherAndAHungOneDoesNotHoldBackTheNext) {
    SimPlatform sim;
    int calls = 0;
    sim.processes().setHandler(ShortcutsIndex::toolPath, [&](const ProcessRequest& request) {
        ++calls;
        if (calls == 1) {
            // What the process runner reports when the time-out passed.
            EXPECT_TRUE(request.timeout);
            ProcessResult hung;
            hung.started = true;
            hung.timedOut = true;
            return hung;
        }
        return finished(0, line("After", uuid1));
    });
    ShortcutsIndex index;
    std::vector<int> completed;
    index.rescan([&] { completed.push_back(1); });
    index.rescan([&] { completed.push_back(2); });
    auto& shell = sim.simRunner(RunnerKind::shell);
    EXPECT_EQ(shell.pendingCount(), 1u);
    ASSERT_TRUE(shell.runTask(0));
    sim.executor().runUntilIdle();
    EXPECT_EQ(completed, std::vector<int>{1});
    EXPECT_FALSE(index.lastScanSucceeded());
    sim.runUntilIdle();
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(index.lastScanSucceeded());
    EXPECT_EQ(ids(index), std::vector<std::string>{std::string("shortcut:") + uuid1});
}

TEST(ShortcutsIndexTest, RunningPassesTheKeyAsOneArgument) {
    struct Case {
        std::string listing;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {line("Morning", uuid1), {"run", uuid1}},
        {"Resize (fast)", {"run", "Resize (fast)"}},
        {"Quote \"it\"; rm -rf ~", {"run", "Quote \"it\"; rm -rf ~"}},
        // A name the tool would read as one of its options.
        {"--output-path=/tmp/x", {"run", "--", "--output-path=/tmp/x"}},
    };
    for (const auto& c : cases) {
        SimPlatform sim;
        sim.processes().setResult(ShortcutsIndex::toolPath, 0, c.listing);
        ShortcutsIndex index;
        index.rescan();
        sim.runUntilIdle();
        ASSERT_EQ(index.items().size(), 1u) << c.listing;
        index.items()()[0].run();
        sim.runUntilIdle();
        auto requests = sim.processes().requests();
        ASSERT_EQ(requests.size(), 2u) << c.listing;
        EXPECT_EQ(requests[1].executable, "/usr/bin/shortcuts");
        EXPECT_EQ(requests[1].arguments, c.arguments) << c.listing;
        // A shortcut may take as long as it needs.
        EXPECT_FALSE(requests[1].timeout);
    }
}

TEST(ShortcutsIndexTest, AnIndexGoneBeforeItsListingEndsIsLeftAlone) {
    SimPlatform sim;
    sim.processes().setResult(ShortcutsIndex::toolPath, 0, "A");
    bool completed = false;
    {
        ShortcutsIndex index;
        index.rescan([&] { completed = true; });
    }
    sim.runUntilIdle();
    EXPECT_TRUE(completed);
}
