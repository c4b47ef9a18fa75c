#pragma once
// Builds the launcher's panel for the central controller: the launcher's view hosted in a floating panel
// window, under the panel's controller. Main thread only.

#include "App/LauncherPanel.hpp"

#include <functional>
#include <memory>

namespace velto {

class VeltoController;

namespace LauncherPanelFactory {

std::unique_ptr<LauncherPanel> make(VeltoController& controller, std::function<void()> onResignKey,
                                    std::function<void(const PanelPlacement&)> onPlacementChanged);

} // namespace LauncherPanelFactory

} // namespace velto
