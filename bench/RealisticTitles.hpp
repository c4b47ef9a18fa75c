#pragma once
// Catalogue items and lines of the kinds a launcher ranks, made deterministically from a seed: application
// names, menu paths with "▸", glyph names with keywords, file-like names, commands with keywords, and a
// share of titles beyond ASCII. Shared by the ranking benchmark and the line-ranking tool.

#include "Model/LaunchItem.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto::bench {

// A small, fixed generator: the same seed gives the same catalogue on every machine and library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& values) {
        return values[below(N)];
    }

private:
    std::uint64_t state_;
};

inline constexpr std::array<std::string_view, 64> appWords = {
    "Studio",    "Notes",      "Music",    "Photo",    "Booth",  "Calendar",  "Terminal", "Monitor",
    "Activity",  "Preview",    "Capture",  "Text",     "Edit",   "Mail",      "Maps",     "Weather",
    "Clock",     "Books",      "Podcasts", "Voice",    "Memos",  "Font",      "Archive",  "Utility",
    "Disk",      "Console",    "Keychain", "Access",   "Script", "Editor",    "System",   "Information",
    "Migration", "Assistant",  "Home",     "Stocks",   "News",   "Reminders", "Contacts", "Messages",
    "Translate", "Calculator", "Chess",    "Stickies", "Image",  "Color",     "Sync",     "Screen",
    "Share",     "Code",       "Draw",     "Paint",    "Sketch", "Office",    "Sheets",   "Slides",
    "Writer",    "Player",     "Video",    "Audio",    "Cloud",  "Drive",     "Backup",   "Reader"};
inline constexpr std::array<std::string_view, 10> menus = {"File",   "Edit",   "View",  "Window",  "Help",
                                                           "Format", "Insert", "Tools", "History", "Go"};
inline constexpr std::array<std::string_view, 24> menuCommands = {"New Window",     "New Tab",
                                                                  "Open…",          "Open Recent",
                                                                  "Close Tab",      "Close Window",
                                                                  "Save",           "Save As…",
                                                                  "Export as PDF…", "Print…",
                                                                  "Undo",           "Redo",
                                                                  "Find…",          "Find Next",
                                                                  "Zoom In",        "Zoom Out",
                                                                  "Show Sidebar",   "Hide Toolbar",
                                                                  "Duplicate",      "Rename…",
                                                                  "Move to Trash",  "Enter Full Screen",
                                                                  "Minimize",       "Bring All to Front"};
inline constexpr std::array<std::string_view, 24> glyphNames = {"grinning face",
                                                                "face with tears of joy",
                                                                "smiling face with heart-eyes",
                                                                "thumbs up",
                                                                "red heart",
                                                                "fire",
                                                                "party popper",
                                                                "rocket",
                                                                "thinking face",
                                                                "folded hands",
                                                                "clapping hands",
                                                                "sparkles",
                                                                "check mark button",
                                                                "cross mark",
                                                                "warning",
                                                                "light bulb",
                                                                "hourglass done",
                                                                "alarm clock",
                                                                "globe with meridians",
                                                                "umbrella with rain drops",
                                                                "hot beverage",
                                                                "birthday cake",
                                                                "soccer ball",
                                                                "musical note"};
inline constexpr std::array<std::string_view, 24> glyphs = {
    "😀", "😂", "😍",      "👍", "❤️", "🔥", "🎉", "🚀", "🤔", "🙏", "👏", "✨",
    "✅", "❌", "⚠️", "💡", "⌛",      "⏰", "🌐", "☔", "☕",    "🎂", "⚽", "🎵"};
inline constexpr std::array<std::string_view, 16> fileStems = {
    "report", "invoice", "IMG",    "notes", "budget",   "draft", "screenshot", "meeting-minutes",
    "build",  "backup",  "thesis", "scan",  "contract", "photo", "readme",     "release-notes"};
inline constexpr std::array<std::string_view, 12> fileExtensions = {
    ".pdf", ".JPG", ".xlsx", ".md", ".tar.gz", ".docx", ".png", ".txt", ".key", ".zip", ".mov", ".sh"};
inline constexpr std::array<std::string_view, 16> verbs = {
    "Toggle",   "Show",  "Hide",  "Empty", "Lock",   "Open",  "Restart", "Eject",
    "Turn Off", "Clear", "Reset", "Copy",  "Switch", "Start", "Stop",    "Flush"};
inline constexpr std::array<std::string_view, 16> nouns = {
    "Dark Mode", "Desktop",   "Trash",       "Screen", "Hidden Files", "Wi-Fi", "Bluetooth", "Do Not Disturb",
    "DNS Cache", "Clipboard", "Screensaver", "Volume", "Night Shift",  "Dock",  "Menu Bar",  "Downloads"};
inline constexpr std::array<std::string_view, 12> wideTitles = {
    "Café Finder",   "Übersicht",        "Größe ändern",       "Ελληνικό Πληκτρολόγιο",
    "日本語入力",    "Français Éditeur", "Smörgåsbord",        "Ñandú Notas",
    "İstanbul Saat", "Ångström Lab",     "Crème Brûlée Timer", "Łódź Mapa"};

inline std::string titleCase(std::string_view text) {
    std::string out(text);
    bool start = true;
    for (char& c : out) {
        if (start && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        start = c == ' ' || c == '-';
    }
    return out;
}

inline std::string appName(Random& random) {
    std::string name(random.pick(appWords));
    const std::size_t extra = random.below(3);
    for (std::size_t i = 0; i < extra; ++i) {
        name += ' ';
        name += random.pick(appWords);
    }
    if (random.below(8) == 0) {
        name += ' ' + std::to_string(2 + random.below(20));
    }
    return name;
}

inline LaunchItem makeItem(std::string id, std::string title, LaunchItem::Kind kind,
                           std::vector<std::string> keywords = {}) {
    return LaunchItem{
        std::move(id),       std::move(title), std::nullopt, kind,         LaunchItem::Icon::symbol("app"),
        std::move(keywords), std::nullopt,     false,        std::nullopt, [] {}};
}

// Menu items of the frontmost application, settings panes and user scripts of a realistic catalogue.
inline std::vector<LaunchItem> menuItemsOf(Random& random, int count) {
    std::vector<LaunchItem> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(makeItem("menu:com.example.editor:" + std::to_string(i),
                                 std::string(random.pick(menus)) + " \xE2\x96\xB8 " +
                                     std::string(random.pick(menuCommands)) + " " + std::to_string(i),
                                 LaunchItem::Kind::menuItem));
    }
    return items;
}
inline std::vector<LaunchItem> settingsPaneItems(Random& random, int count) {
    std::vector<LaunchItem> panes;
    for (int i = 0; i < count; ++i) {
        panes.push_back(makeItem("pane:com.example.pane" + std::to_string(i),
                                 titleCase(std::string(random.pick(nouns))) + " " + std::to_string(i),
                                 LaunchItem::Kind::command));
    }
    return panes;
}
inline std::vector<LaunchItem> scriptItems(Random& random, int count) {
    std::vector<LaunchItem> scripts;
    for (int i = 0; i < count; ++i) {
        scripts.push_back(makeItem("script:s" + std::to_string(i) + ".sh",
                                   std::string(random.pick(verbs)) + " " + std::string(random.pick(nouns)),
                                   LaunchItem::Kind::script));
    }
    return scripts;
}

// The n-th item of a realistic catalogue.
inline LaunchItem realisticItem(Random& random, std::size_t n) {
    using Kind = LaunchItem::Kind;
    const std::string number = std::to_string(n);
    switch (random.below(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
        std::string name = appName(random);
        return makeItem("app:/Applications/" + name + ".app", name, Kind::application);
    }
    case 5:
    case 6:
    case 7:
    case 8: {
        std::string title = appName(random) + " ▸ " + std::string(random.pick(menus)) + " ▸ " +
                            std::string(random.pick(menuCommands));
        return makeItem("menu:" + number, std::move(title), Kind::menuItem);
    }
    case 9:
    case 10:
    case 11: {
        const std::size_t g = random.below(glyphNames.size());
        std::string name = titleCase(glyphNames[g]);
        std::vector<std::string> keywords = {std::string(glyphs[g]), std::string(glyphNames[g])};
        if (random.below(2) == 0) {
            keywords.push_back(std::string(random.pick(appWords)));
        }
        return makeItem("glyph:" + number, std::move(name), Kind::command, std::move(keywords));
    }
    case 12:
    case 13:
    case 14: {
        std::string title(random.pick(fileStems));
        title += random.below(2) == 0 ? "_" : "-";
        title += std::to_string(2000 + random.below(40));
        if (random.below(3) == 0) {
            title += "_final";
        }
        if (random.below(5) == 0) {
            title += " (" + std::to_string(1 + random.below(9)) + ")";
        }
        title += random.pick(fileExtensions);
        return makeItem("script:" + number, std::move(title), Kind::script);
    }
    case 15:
    case 16:
    case 17: {
        const std::string noun(random.pick(nouns));
        std::string title = std::string(random.pick(verbs)) + " " + noun;
        std::vector<std::string> keywords = {noun};
        if (random.below(2) == 0) {
            keywords.push_back(std::string(random.pick(appWords)));
        }
        return makeItem("cmd:" + number, std::move(title), Kind::command, std::move(keywords));
    }
    default: {
        std::string title(random.pick(wideTitles));
        if (random.below(2) == 0) {
            title += ' ';
            title += random.pick(appWords);
        }
        return makeItem("app:/Applications/wide" + number + ".app", std::move(title), Kind::application);
    }
    }
}

inline std::vector<LaunchItem> realisticCatalogue(std::size_t count, std::uint64_t seed = 42) {
    Random random(seed);
    std::vector<LaunchItem> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back(realisticItem(random, i));
    }
    return items;
}

// What a user types, up to 12 characters each: names, word starts, paths, typos that match nothing.
inline const std::vector<std::string>& typedQueries() {
    static const std::vector<std::string> queries = {
        "terminal", "open recent", "grinning fa", "report final", "dark mode", "exp pdf",
        "calc",     "new window",  "img2041",     "act mon",      "zqxj",      "sys info pre"};
    return queries;
}

} // namespace velto::bench
