#pragma once
// The application's main menu. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct MenuItemSpec {
    std::string title;
    std::string action;          // the message sent to the first responder ("copy:"); empty for none
    std::string key;             // the key equivalent; empty for none
    std::uint64_t modifiers = 0; // with the key (Command when the key is set and nothing else is said)
    bool isSeparator = false;

    static MenuItemSpec separator() { return {"", "", "", 0, true}; }
    bool operator==(const MenuItemSpec&) const = default;
};

struct MenuSpec {
    std::string title;
    std::vector<MenuItemSpec> items;
    bool operator==(const MenuSpec&) const = default;
};

class MainMenu {
public:
    virtual ~MainMenu() = default;
    // The titles of the main menu's top-level items, in order; none when the application has no main menu.
    virtual std::optional<std::vector<std::string>> itemTitles() const = 0;
    // Inserts a top-level item titled as the menu, with the menu as its submenu, at the index.
    virtual void insertMenu(std::size_t index, const MenuSpec& menu) = 0;
};

} // namespace velto
