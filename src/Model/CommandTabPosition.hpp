#pragma once
// Where the Command-Tab switcher panel goes on its screen. Stored as its raw value, the case name.

#include "Model/PanelPlacement.hpp"
#include "Platform/Geometry.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace velto {

enum class CommandTabPosition { withLauncher, top, center, bottom };

// Every case in declaration order: the order the settings offer them.
inline constexpr std::array<CommandTabPosition, 4> commandTabPositionCases{
    CommandTabPosition::withLauncher, CommandTabPosition::top, CommandTabPosition::center,
    CommandTabPosition::bottom};

std::string_view rawValue(CommandTabPosition position);
// The case whose raw value is exactly this text (case-sensitive); none for any other text.
std::optional<CommandTabPosition> commandTabPositionFromRawValue(std::string_view text);

// The switcher panel's bottom-left corner (y grows upward) for a panel of this size on the visible frame of
// its screen, horizontally centred except when it follows the launcher's placement; always inside the frame,
// at its left or bottom edge when the panel is larger. Not rounded: the switcher rounds it.
Point origin(CommandTabPosition position, Size panel, const Rect& frame, const PanelPlacement& launcher);

} // namespace velto
