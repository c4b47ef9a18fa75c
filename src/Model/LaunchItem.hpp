#pragma once
// One thing the launcher can list and run. Items are values, rebuilt by their sources; only their ids
// outlive the process (in the usage store). Two items are the same item when their ids are equal, whatever
// their other fields: sources rely on this to tell observers of a new list only when the ids change.
// Made and read on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velto {

struct LaunchItem {
    // The order indexes the kind table of the ranking.
    enum class Kind { application, command, calculation, url, bang, script, menuItem, window, webSearch };

    // What the row shows at its left: the workspace's icon for a file, a system symbol, or literal text.
    struct Icon {
        enum class Type { file, symbol, text };
        Type type = Type::symbol;
        std::string value; // a file path, a symbol name, or the text

        static Icon file(std::string path) { return {Type::file, std::move(path)}; }
        static Icon symbol(std::string name) { return {Type::symbol, std::move(name)}; }
        static Icon text(std::string text) { return {Type::text, std::move(text)}; }
    };

    // Runs on the main thread; the action asks for any confirmation it needs itself. It may finish later
    // (it starts asynchronous work and returns).
    using Action = std::function<void()>;

    std::string id;
    std::string title;
    std::optional<std::string> subtitle;
    Kind kind = Kind::command;
    Icon icon;
    std::vector<std::string> keywords;
    std::optional<std::string> accessory;
    bool isEphemeral = false;
    std::optional<std::string> revealURL; // the path of the file the reveal command shows
    Action run;
    // Which building of the item this is: every item built gets a new revision and its copies keep it.
    // Actions cannot be compared, so a rebuilt item may do something else (an alias whose address was
    // edited opens the new one): the rows' observers treat another revision as another row. Set by the
    // default; no source names it.
    std::uint64_t revision = nextRevision();

    bool operator==(const LaunchItem& other) const { return id == other.id; }

    // Items are built on background runners too (the scans).
    static std::uint64_t nextRevision() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
};

// One row of the launcher's list.
struct SearchResult {
    LaunchItem item;
    double score = 0;
    // Character positions in the title that matched, for highlighting.
    std::vector<int> titleMatches;

    const std::string& id() const { return item.id; }
    // The rows' observed equality: equal rows show and do the same, so the list observers keep the row
    // they hold. Unlike LaunchItem's identity, every field a row shows and the item's revision (what the
    // row does) take part.
    bool operator==(const SearchResult& other) const {
        const LaunchItem& a = item;
        const LaunchItem& b = other.item;
        return a.id == b.id && a.revision == b.revision && score == other.score &&
               titleMatches == other.titleMatches && a.title == b.title && a.subtitle == b.subtitle &&
               a.kind == b.kind && a.icon.type == b.icon.type && a.icon.value == b.icon.value &&
               a.accessory == b.accessory && a.isEphemeral == b.isEphemeral && a.revealURL == b.revealURL;
    }
};

} // namespace velto

template <> struct std::hash<velto::LaunchItem> {
    std::size_t operator()(const velto::LaunchItem& item) const noexcept {
        return std::hash<std::string>{}(item.id);
    }
};
