#include "Commands/CommandTabSwitcher.hpp"

namespace velto {

void CommandTabSwitcher::handle(const HotkeyManager::CommandTabEvent& event) {
    using Type = HotkeyManager::CommandTabEvent::Type;
    switch (event.type) {
    case Type::advance:
    case Type::choose:
        if (!switching_) {
            switching_ = true;
            if (onBegin) {
                onBegin();
            }
        }
        break;
    case Type::quit:
        break;
    case Type::commit:
    case Type::cancel:
        switching_ = false;
        break;
    case Type::searchWindows:
        switching_ = false;
        if (onSearchWindows) {
            onSearchWindows();
        }
        break;
    }
}

} // namespace velto
