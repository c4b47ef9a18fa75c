#include "Commands/AppSwitcher.hpp"

#include "Platform/Platform.hpp"

#include <algorithm>
#include <unordered_map>

namespace velto {

void AppSwitcher::start() {
    if (!observers_.empty()) {
        return;
    }
    seedFromWindowOrder();
    auto& workspace = platform().workspace();
    // The switcher outlives its observers (it is never stopped), so the handlers may hold it directly; the
    // subscriptions end with it.
    observers_.push_back(workspace.didActivateApplication.connect([this](const RunningApp& app) {
        if (app) {
            moveToFront(app->processIdentifier);
        }
    }));
    observers_.push_back(workspace.didLaunchApplication.connect(
        [this](const RunningApp& app) { appLaunchedOrTerminated(app, false); }));
    observers_.push_back(workspace.didTerminateApplication.connect(
        [this](const RunningApp& app) { appLaunchedOrTerminated(app, true); }));
}

void AppSwitcher::appLaunchedOrTerminated(const RunningApp& app, bool terminated) {
    if (terminated && app) {
        std::erase(order_, app->processIdentifier);
    }
    if (onAppsChanged) {
        onAppsChanged();
    }
}

void AppSwitcher::moveToFront(int pid) {
    std::erase(order_, pid);
    order_.insert(order_.begin(), pid);
}

void AppSwitcher::seedFromWindowOrder() {
    auto windows = platform().windowList().onScreenWindows(true);
    if (!windows) {
        return;
    }
    std::vector<int> seeded;
    for (const auto& window : *windows) {
        if (!window.layer || *window.layer != 0 || !window.ownerProcessIdentifier) {
            continue;
        }
        int pid = *window.ownerProcessIdentifier;
        if (std::find(seeded.begin(), seeded.end(), pid) == seeded.end()) {
            seeded.push_back(pid);
        }
    }
    order_ = std::move(seeded);
    if (auto front = platform().workspace().frontmostApplication()) {
        moveToFront(front->processIdentifier);
    }
}

std::vector<RunningApp> AppSwitcher::apps(const RunningApp& current) const {
    auto& workspace = platform().workspace();
    int ownPid = workspace.currentProcessIdentifier();
    std::vector<RunningApp> list;
    for (const auto& app : workspace.runningApplications()) {
        if (app && app->activationPolicy == ActivationPolicy::regular && app->processIdentifier != ownPid) {
            list.push_back(app);
        }
    }
    std::unordered_map<int, std::size_t> rank;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        rank.emplace(order_[i], i); // the first occurrence counts
    }
    auto launched = [](const RunningApp& app) {
        return app->launchDate.value_or(std::chrono::system_clock::time_point::min());
    };
    std::stable_sort(list.begin(), list.end(), [&](const RunningApp& a, const RunningApp& b) {
        auto ra = rank.find(a->processIdentifier);
        auto rb = rank.find(b->processIdentifier);
        bool aRanked = ra != rank.end();
        bool bRanked = rb != rank.end();
        if (aRanked && bRanked) {
            return ra->second < rb->second;
        }
        if (aRanked != bRanked) {
            return aRanked;
        }
        return launched(a) > launched(b);
    });
    if (current) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const RunningApp& app) { return *app == *current; });
        if (it != list.end()) {
            auto app = *it;
            list.erase(it);
            list.push_back(app);
        }
    }
    return list;
}

std::optional<int> AppSwitcher::number(std::size_t index, const std::vector<RunningApp>& apps,
                                       const RunningApp& current) {
    if (index > 8 || index >= apps.size()) {
        return std::nullopt;
    }
    if (current && apps[index] && *apps[index] == *current) {
        return std::nullopt;
    }
    return static_cast<int>(index) + 1;
}

} // namespace velto
