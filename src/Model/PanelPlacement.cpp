#include "Model/PanelPlacement.hpp"

#include "Base/Text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace velto {

namespace {

// The whole piece must be a decimal number; no surrounding spaces, and a value out of range or not finite
// is refused, so a stored "inf" or "nan" cannot push the panel off every screen.
std::optional<double> finiteNumber(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
            return std::nullopt;
        }
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, error] = std::from_chars(piece.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<PanelPlacement> PanelPlacement::fromStorageValue(std::string_view text) {
    std::vector<std::string> pieces = Text::split(text, ":");
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    const auto x = finiteNumber(pieces[0]);
    const auto top = finiteNumber(pieces[1]);
    if (!x || !top) {
        return std::nullopt;
    }
    return PanelPlacement{*x, *top};
}

std::string PanelPlacement::storageValue() const {
    return fmt::format("{}:{}", relativeCenterX, relativeTop);
}

Point PanelPlacement::origin(Size panel, const Rect& frame) const {
    double x = frame.minX() + relativeCenterX * frame.width() - panel.width / 2;
    double y = frame.maxY() - relativeTop * frame.height() - panel.height;
    return clamped({x, y}, panel, frame);
}

Point PanelPlacement::clamped(Point origin, Size panel, const Rect& frame) {
    double x = std::min(std::max(frame.minX(), frame.maxX() - panel.width), std::max(frame.minX(), origin.x));
    double y =
        std::min(std::max(frame.minY(), frame.maxY() - panel.height), std::max(frame.minY(), origin.y));
    return {x, y};
}

namespace {

// Ascending, keeping a value only when none kept so far lies within 1 point of it.
std::vector<double> deduplicated(std::vector<double> values) {
    std::stable_sort(values.begin(), values.end());
    std::vector<double> kept;
    for (double value : values) {
        bool near = std::any_of(kept.begin(), kept.end(), [&](double k) { return std::abs(k - value) < 1; });
        if (!near) {
            kept.push_back(value);
        }
    }
    return kept;
}

} // namespace

PanelPlacement::Guides PanelPlacement::guideOrigins(Size panel, const Rect& frame) {
    std::vector<double> x;
    std::vector<double> y;
    double centred = frame.minX() + frame.width() * 0.5 - panel.width * 0.5;
    x.push_back(clamped({centred, frame.minY()}, panel, frame).x);
    for (double fraction : {0.25, 0.5, 0.75}) {
        double top = frame.maxY() - fraction * frame.height() - panel.height;
        y.push_back(clamped({frame.minX(), top}, panel, frame).y);
    }
    return Guides{deduplicated(std::move(x)), deduplicated(std::move(y))};
}

} // namespace velto
