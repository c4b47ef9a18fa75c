#include "Settings/SettingsFollowUps.hpp"

#include "App/VeltoController.hpp"

namespace velto {

SettingsFollowUps SettingsFollowUps::of(VeltoController& controller) {
    return {[&controller] { controller.applySettings(); }, [&controller] { controller.refresh(); }};
}

} // namespace velto
