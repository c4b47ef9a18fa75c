#include "UI/LauncherPanelFactory.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/LauncherPanelController.hpp"
#include "Platform/Linux/WidgetPanelContent.hpp"
#include "UI/EmptyLauncherView.hpp"

namespace velto::LauncherPanelFactory {

std::unique_ptr<LauncherPanel> make(VeltoController& controller, std::function<void()> onResignKey,
                                    std::function<void(const PanelPlacement&)> onPlacementChanged) {
    auto content = std::make_shared<WidgetPanelContent>(new EmptyLauncherView(controller.settings()));
    return std::make_unique<LauncherPanelController>(std::move(content), std::move(onResignKey),
                                                     std::move(onPlacementChanged));
}

} // namespace velto::LauncherPanelFactory
