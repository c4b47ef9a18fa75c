#pragma once
// Where the launcher stands on a screen, as fractions of the screen's visible frame rather than points, so
// that it keeps its place across screens of different sizes. A plain value; any thread.

#include "Platform/Geometry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct PanelPlacement {
    // The panel's centre, as a fraction of the frame's width from its left edge.
    double relativeCenterX = 0.5;
    // From the frame's top edge down to the panel's top edge, as a fraction of the frame's height.
    double relativeTop = 0.22;

    // Reads the stored text "relativeCenterX:relativeTop". Empty pieces between colons are ignored; exactly
    // two finite decimal numbers must remain. None for anything else.
    static std::optional<PanelPlacement> fromStorageValue(std::string_view text);
    // Each number in its shortest decimal text that reads back as the same double: "0.5:0.22".
    std::string storageValue() const;

    // The panel's bottom-left corner for a panel of this size inside the frame (y grows upward). Neither
    // fraction is limited to 0...1, so the result is kept inside the frame: a panel larger than the frame
    // starts at its left or bottom edge.
    Point origin(Size panel, const Rect& frame) const;

    // Panel origins a dragged panel snaps to: one that centres it, three that put its top edge a quarter,
    // a half and three quarters of the way down. Each list ascending, neighbours at least 1 point apart.
    struct Guides {
        std::vector<double> x;
        std::vector<double> y;
    };
    static Guides guideOrigins(Size panel, const Rect& frame);
    // The origin moved into the frame as far as the panel's size allows: lower edges first, so a panel
    // larger than the frame starts at its left or bottom edge.
    static Point clamped(Point origin, Size panel, const Rect& frame);

    bool operator==(const PanelPlacement&) const = default;
};

} // namespace velto
