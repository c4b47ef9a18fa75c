#pragma once
// The main menu of an accessory program on this desktop. Main thread; owned by the platform.

#include "Platform/MainMenu.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velto {

// The menu itself belongs to the views; this keeps whether it was asked for.
// An accessory program on this desktop has no main menu (its menu lives in the tray), so there is nothing
// to add an Edit menu to; text fields get their editing keys from the toolkit.
class AbsentMainMenu final : public MainMenu {
public:
    std::optional<std::vector<std::string>> itemTitles() const override { return std::nullopt; }
    void insertMenu(std::size_t, const MenuSpec&) override {}
};

} // namespace velto
