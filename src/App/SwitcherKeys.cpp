#include "App/SwitcherKeys.hpp"

#include "Platform/Platform.hpp"

#include <algorithm>

namespace velto {

SwitcherKeys::SwitcherKeys(const VeltoSettings& settings, const Observable<std::vector<RunningApp>>& apps,
                           const Observable<RunningApp>& current, std::function<void()> hide)
    : settings_(settings), apps_(apps), current_(current), hide_(std::move(hide)) {}

void SwitcherKeys::install() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (monitor_) {
        return;
    }
    auto weak = weakFactory_.getWeakPtr();
    monitor_ = platform().localEventMonitors().addKeyDownMonitor([weak](const LocalKeyEvent& event) {
        auto self = weak.get();
        return self && self->handle(event);
    });
}

void SwitcherKeys::remove() {
    VELTO_CHECK_SEQUENCE(sequence_);
    monitor_.reset();
}

bool SwitcherKeys::handle(const LocalKeyEvent& event) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!settings_.showsAppSwitcher() || !event.isInLauncherPanel) {
        return false;
    }
    if ((event.modifierFlags & ModifierFlag::combinationMask) != ModifierFlag::option) {
        return false;
    }
    auto digit = std::find_if(digitKeyCodes.begin(), digitKeyCodes.end(),
                              [&](const auto& entry) { return entry.first == event.keyCode; });
    if (digit == digitKeyCodes.end()) {
        return false;
    }
    // Take the target before hiding: hiding empties the strip.
    const auto apps = apps_.get();
    const auto current = current_.get();
    RunningApp target;
    for (std::size_t position = 0; position < apps.size() && position < 9; ++position) {
        if (static_cast<int>(position) + 1 == digit->second) {
            if (!sameApp(apps[position], current)) {
                target = apps[position];
            }
            break;
        }
    }
    if (!target) {
        return false;
    }
    if (hide_) {
        hide_();
    }
    // The running instance is brought forward: opening its desktop entry would start another instance.
    platform().workspace().activate(target);
    return true;
}

} // namespace velto
