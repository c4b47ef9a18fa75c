#include "Platform/Sim/SimScreens.hpp"

namespace velto {

SimScreens::SimScreens() {
    Screen main;
    main.identifier = 1;
    main.name = "Built-in Display";
    main.frame = Rect{{0, 0}, {1920, 1080}};
    main.visibleFrame = Rect{{0, 0}, {1920, 1055}};
    screenList.push_back(main);
}

std::optional<Screen> SimScreens::mainScreen() const {
    if (screenList.empty()) {
        return std::nullopt;
    }
    return screenList.front();
}

} // namespace velto
