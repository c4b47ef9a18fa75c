#include "Settings/AppearanceSettingsModel.hpp"

#include "App/VeltoController.hpp"
#include "Settings/GeneralSettingsModel.hpp"

#include <algorithm>

namespace velto {

AppearanceSettingsModel::AppearanceSettingsModel(VeltoController& controller)
    : AppearanceSettingsModel(controller, SettingsFollowUps::of(controller)) {}

AppearanceSettingsModel::AppearanceSettingsModel(VeltoController& controller, SettingsFollowUps followUps)
    : controller_(controller), followUps_(std::move(followUps)) {
    auto& s = controller_.settings();
    auto tell = [this](const auto&) { changed.emit(); };
    subscriptions_.push_back(s.usesGlass.subscribe(tell));
    subscriptions_.push_back(s.startsCompact.subscribe(tell));
    subscriptions_.push_back(s.fontSize.subscribe(tell));
    subscriptions_.push_back(s.maximumResults.subscribe(tell));
    subscriptions_.push_back(s.panelPlacement.subscribe(tell));
}

VeltoSettings& AppearanceSettingsModel::settings() const {
    return controller_.settings();
}

std::string AppearanceSettingsModel::fontSizeLabel() const {
    return GeneralSettingsModel::sizeLabel(settings().fontSize());
}

bool AppearanceSettingsModel::canResetFontSize() const {
    return settings().fontSize() != defaultFontSize;
}

std::string AppearanceSettingsModel::resultsLabel() const {
    return "Show " + std::to_string(settings().maximumResults()) + " results";
}

bool AppearanceSettingsModel::canShowFewer() const {
    return settings().maximumResults() > minimumResults;
}

bool AppearanceSettingsModel::canShowMore() const {
    return settings().maximumResults() < maximumResults;
}

bool AppearanceSettingsModel::canResetPosition() const {
    const auto& placement = settings().panelPlacement();
    return placement.relativeCenterX != 0.5 || placement.relativeTop != 0.22;
}

LauncherMetrics AppearanceSettingsModel::sampleMetrics() const {
    return LauncherMetrics(settings().fontSize());
}

void AppearanceSettingsModel::setUsesGlass(bool on) {
    settings().usesGlass.set(on);
}

void AppearanceSettingsModel::setStartsCompact(bool on) {
    settings().startsCompact.set(on);
    followUps_.refresh();
}

void AppearanceSettingsModel::setFontSize(double size) {
    settings().fontSize.set(size);
}

void AppearanceSettingsModel::resetFontSize() {
    settings().fontSize.set(defaultFontSize);
}

void AppearanceSettingsModel::setMaximumResults(std::int64_t count) {
    settings().maximumResults.set(std::clamp(count, minimumResults, maximumResults));
    followUps_.refresh();
}

void AppearanceSettingsModel::resetPosition() {
    controller_.resetPanelPlacement();
}

} // namespace velto
