#include "Model/CommandTabPosition.hpp"

#include <algorithm>

namespace velto {

std::string_view rawValue(CommandTabPosition position) {
    switch (position) {
    case CommandTabPosition::withLauncher:
        return "withLauncher";
    case CommandTabPosition::top:
        return "top";
    case CommandTabPosition::center:
        return "center";
    case CommandTabPosition::bottom:
        return "bottom";
    }
    return "withLauncher";
}

std::optional<CommandTabPosition> commandTabPositionFromRawValue(std::string_view text) {
    for (const CommandTabPosition position : commandTabPositionCases) {
        if (rawValue(position) == text) {
            return position;
        }
    }
    return std::nullopt;
}

namespace {

// Top and bottom keep the panel this fraction of the frame's height away from that edge.
constexpr double edgeInset = 0.12;

} // namespace

Point origin(CommandTabPosition position, Size panel, const Rect& frame, const PanelPlacement& launcher) {
    double x = frame.midX() - panel.width / 2;
    double y = 0;
    switch (position) {
    case CommandTabPosition::withLauncher: {
        const Point followed = launcher.origin(panel, frame);
        x = followed.x;
        y = followed.y;
        break;
    }
    case CommandTabPosition::top:
        y = frame.maxY() - edgeInset * frame.height() - panel.height;
        break;
    case CommandTabPosition::center:
        y = frame.midY() - panel.height / 2;
        break;
    case CommandTabPosition::bottom:
        y = frame.minY() + edgeInset * frame.height();
        break;
    }
    x = std::min(std::max(frame.minX(), frame.maxX() - panel.width), std::max(frame.minX(), x));
    y = std::min(std::max(frame.minY(), frame.maxY() - panel.height), std::max(frame.minY(), y));
    return {x, y};
}

} // namespace velto
