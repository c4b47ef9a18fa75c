#include "UI/LauncherPanelFactory.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/LauncherPanelController.hpp"
#include "Platform/Linux/WidgetPanelContent.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/LauncherView.hpp"

namespace velto::LauncherPanelFactory {

std::unique_ptr<LauncherPanel> make(VeltoController& controller, std::function<void()> onResignKey,
                                    std::function<void(const PanelPlacement&)> onPlacementChanged) {
    auto content =
        std::make_shared<WidgetPanelContent>(new LauncherView(controller, ScriptFailureLog::shared()));
    return std::make_unique<LauncherPanelController>(std::move(content), std::move(onResignKey),
                                                     std::move(onPlacementChanged));
}

} // namespace velto::LauncherPanelFactory
