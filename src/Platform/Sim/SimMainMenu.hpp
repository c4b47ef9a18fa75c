#pragma once
// The simulated main menu: its titles and every inserted menu. Test thread only.

#include "Platform/MainMenu.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class SimMainMenu final : public MainMenu {
public:
    std::optional<std::vector<std::string>> itemTitles() const override { return titles; }
    void insertMenu(std::size_t index, const MenuSpec& menu) override {
        if (titles) {
            titles->insert(titles->begin() + static_cast<std::ptrdiff_t>(std::min(index, titles->size())),
                           menu.title);
        }
        inserted.push_back({index, menu});
    }
    // None: the application has no main menu.
    std::optional<std::vector<std::string>> titles = std::vector<std::string>{"Velto"};
    struct Insertion {
        std::size_t index;
        MenuSpec menu;
    };
    std::vector<Insertion> inserted;
};

} // namespace velto
