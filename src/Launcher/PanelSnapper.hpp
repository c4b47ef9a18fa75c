#pragma once
// Makes a dragged panel stick to its guides with hysteresis: it engages near a guide, holds on for a
// moment while the pointer strays a little past it, and lets go at once when the pointer moves decisively
// away. Times are on the steady clock (Executor::now), so a change of the wall clock during a drag neither
// cuts a hold short nor stretches it. A plain value; main thread.

#include "Base/Executor.hpp"
#include "Model/PanelPlacement.hpp"
#include "Platform/Geometry.hpp"

#include <cstdint>
#include <optional>

namespace velto {

struct PanelSnapper {
    struct Axis {
        // The engaged guide; none: the axis is free.
        std::optional<double> guide;
        // When the free coordinate first went beyond the engage radius of the engaged guide (steady clock,
        // nanoseconds); none while it is within.
        std::optional<std::int64_t> outsideSince;
        bool operator==(const Axis&) const = default;
    };

    double engageRadius = 24;
    double breakawayDistance = 72;
    Nanoseconds holdDuration = seconds(0.85);
    Axis horizontal;
    Axis vertical;

    // The snapped origin for a free (unsnapped) one: the x axis against the x guides, then the y axis.
    Point resolve(Point free, const PanelPlacement::Guides& guides, std::int64_t now);
    // Empties both axes.
    void reset();
    bool isSnapped() const { return horizontal.guide.has_value() || vertical.guide.has_value(); }

private:
    double resolveAxis(Axis& axis, double coordinate, const std::vector<double>& guides,
                       std::int64_t now) const;
};

} // namespace velto
