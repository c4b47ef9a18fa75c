#include "Launcher/PanelSnapper.hpp"

#include <cmath>

namespace velto {

Point PanelSnapper::resolve(Point free, const PanelPlacement::Guides& guides, std::int64_t now) {
    double x = resolveAxis(horizontal, free.x, guides.x, now);
    double y = resolveAxis(vertical, free.y, guides.y, now);
    return {x, y};
}

void PanelSnapper::reset() {
    horizontal = {};
    vertical = {};
}

double PanelSnapper::resolveAxis(Axis& axis, double coordinate, const std::vector<double>& guides,
                                 std::int64_t now) const {
    if (axis.guide) {
        double guide = *axis.guide;
        double distance = std::abs(coordinate - guide);
        if (distance <= engageRadius) {
            axis.outsideSince.reset();
            return guide;
        }
        if (distance <= breakawayDistance) {
            if (!axis.outsideSince) {
                axis.outsideSince = now;
                return guide;
            }
            if (now - *axis.outsideSince < holdDuration.count()) {
                return guide;
            }
        }
        axis = {};
    }
    if (guides.empty()) {
        return coordinate;
    }
    double nearest = guides.front();
    for (double guide : guides) {
        if (std::abs(guide - coordinate) < std::abs(nearest - coordinate)) {
            nearest = guide;
        }
    }
    if (std::abs(nearest - coordinate) <= engageRadius) {
        axis.guide = nearest;
        axis.outsideSince.reset();
        return nearest;
    }
    return coordinate;
}

} // namespace velto
