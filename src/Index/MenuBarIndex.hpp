#pragma once
// The menu commands of the application that was frontmost when the launcher opened, as launch items:
// typing part of a command's name and pressing Return presses that menu item in that application.
//
// Lives on the main thread, owned by the controller for the life of the process. The walk over the other
// application's menus and the press run on the userInitiated runner; their results come back to the main
// thread, where only the newest capture may replace the items.

#include "Base/Executor.hpp"
#include "Base/Observable.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Model/LaunchItem.hpp"
#include "Platform/Accessibility.hpp"
#include "Platform/Workspace.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class MenuBarIndex final {
public:
    // What the ids of this source begin with.
    static constexpr std::string_view idPrefix = "menu:";

    // One menu command found by the walk.
    struct CapturedMenuItem {
        std::string title;
        // The titles of the menus above the item, from the menu-bar title down.
        std::vector<std::string> menuPath;
        // The raw position of each element among its parent's children, from the menu-bar item down to the
        // item itself: one entry more than menuPath. Untitled children count too.
        std::vector<int> indexPath;
        // The key equivalent as glyphs, such as ⇧⌘N.
        std::optional<std::string> shortcut;

        bool operator==(const CapturedMenuItem&) const = default;
    };

    // The attributes read for one menu element, all in one message.
    struct Attributes {
        std::optional<std::string> title;
        bool enabled = false;
        std::vector<AXElement> children;
        std::optional<std::string> cmdChar;
        std::optional<std::int64_t> cmdModifiers;
    };

    // Answers true when a walk should give up: its capture is stale or its time is up. Called between
    // messages, from the walking thread.
    using ShouldStop = std::function<bool()>;

    // Each message to the other application waits at most this long.
    static constexpr double messagingTimeout = 1.0;
    // A whole walk gets this long, counted from the capture. A healthy application answers each message in
    // a millisecond or two, so even 1,200 items take well under a second; three seconds leave room for a
    // couple of slow answers while an application that stopped answering costs at most this plus one
    // time-out, instead of one time-out per menu element.
    static constexpr Nanoseconds walkDeadline = seconds(3.0);
    static constexpr std::size_t maximumItems = 1200;
    static constexpr int maximumDepth = 5;
    // Lets the launcher's panel close and the target application take the menu press.
    static constexpr Nanoseconds pressDelay = seconds(0.12);

    explicit MenuBarIndex(std::vector<LaunchItem> seeded = {});
    MenuBarIndex(const MenuBarIndex&) = delete;
    MenuBarIndex& operator=(const MenuBarIndex&) = delete;

    // Called on every opening of the launcher while menu items are included: starts reading the menus of
    // the application that was frontmost, or clears the items when there is none, it is this program, or
    // the program may not read other applications.
    void capture(const RunningApp& frontmost);

    // The captured menu commands of the last captured application, in walk order.
    const std::vector<LaunchItem>& items() const { return items_; }
    // Goes up by one whenever the items are replaced, even by items of the same identifiers.
    std::uint64_t itemsGeneration() const { return itemsGeneration_; }
    // Told of a new item list only when its identifiers change.
    Signal<std::vector<LaunchItem>> itemsChanged;
    // Called after a capture has replaced the items.
    std::function<void()> onIndexChanged;

    // --- Background work --------------------------------------------------------------------------------
    // Walks on the userInitiated runner; reply runs on the main thread with the items found.
    static void walk(int pid, ShouldStop shouldStop,
                     std::function<void(std::vector<CapturedMenuItem>)> reply);
    // Presses on the userInitiated runner; reply runs on the main thread with whether the press landed.
    static void press(int pid, std::vector<int> indexPath, std::vector<std::string> titlePath,
                      std::function<void(bool)> reply);

    // The blocking halves, on the calling thread. Menus left of the first (the system's own) are skipped,
    // five menu levels at most, at most 1,200 items; submenus are walked even when their item is disabled.
    static std::vector<CapturedMenuItem> walkSynchronously(int pid, const ShouldStop& shouldStop = {});
    // Follows the index path, falling back to the first child of the expected title at each level, so that
    // menus rearranged since the capture still find their item. True when the press action succeeded.
    static bool pressSynchronously(int pid, const std::vector<int>& indexPath,
                                   const std::vector<std::string>& titlePath);

    // The glyphs of a key equivalent: ⌃ ⌥ ⇧ for bits 4, 2, 1, ⌘ unless bit 8 (no Command), then the key.
    static std::optional<std::string> shortcut(const std::optional<std::string>& character,
                                               std::optional<std::int64_t> modifiers);
    static Attributes attributes(const AXElement& element);
    static std::vector<AXElement> children(const AXElement& element);

    // The launch item of a captured command. key: the bundle identifier or "pid:" and the process id.
    static LaunchItem item(const CapturedMenuItem& captured, int pid, const std::string& key,
                           const std::string& appName, const std::optional<std::string>& bundlePath);

private:
    static void descend(const AXElement& element, const std::vector<std::string>& path,
                        const std::vector<int>& indexPath, int depth, std::vector<CapturedMenuItem>& results,
                        const ShouldStop& shouldStop);
    void setItems(std::vector<LaunchItem> items);

    std::vector<LaunchItem> items_;
    std::uint64_t itemsGeneration_ = 0;
    // Shared with the walks so that a walk can see it has been superseded and stop.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::optional<int> capturedPid_;
    SequenceChecker sequence_;
    WeakPtrFactory<MenuBarIndex> weakFactory_{this};
};

} // namespace velto
