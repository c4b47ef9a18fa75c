#include "Launcher/SpaceGuard.hpp"

#include "Launcher/FrameText.hpp"
#include "Platform/Platform.hpp"
#include "Support/VeltoLog.hpp"

#include <fmt/format.h>

namespace velto::SpaceGuard {

namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

std::string optionalText(std::optional<bool> value) {
    if (!value) {
        return "nil";
    }
    return *value ? "Optional(true)" : "Optional(false)";
}

} // namespace

void ensureOnActiveSpace(std::shared_ptr<ManagedWindow> window, const std::string& name) {
    platform().executor().postDelayed(checkDelay, [window = std::move(window), name] {
        if (!window->isVisible() || window->isOnActiveSpace()) {
            return;
        }
        VeltoLog::panel().error(fmt::format("{} came up on another Space; pulling it over", name));
        unsigned remembered = window->collectionBehaviour();
        window->setCollectionBehaviour(ManagedWindow::canJoinAllSpaces);
        window->orderFrontRegardless();
        window->setCollectionBehaviour(remembered);
        window->makeKeyAndOrderFront();
    });
}

TaskHandle auditLater(std::weak_ptr<ManagedWindow> panel, const std::string& name,
                      std::function<bool()> stillShown) {
    return platform().executor().postDelayed(checkDelay, [panel = std::move(panel), name,
                                                          stillShown = std::move(stillShown)] {
        auto window = panel.lock();
        if (!window || !stillShown || !stillShown() || !window->isVisible() || !window->isOnActiveSpace()) {
            return;
        }
        bool visible = window->isOcclusionVisible();
        std::optional<bool> onScreen = window->windowListShowsOnScreen();
        if (visible && onScreen.value_or(true)) {
            return;
        }
        VeltoLog::panel().error(fmt::format(
            "{}: AppKit says on the active Space, but occlusion visible = {}, window list on-screen = {}",
            name, boolText(visible), optionalText(onScreen)));
    });
}

void logPresentation(const ManagedWindow& panel, const std::string& name) {
    std::vector<Rect> frames;
    for (const auto& screen : platform().screens().screens()) {
        frames.push_back(screen.frame);
    }
    Rect frame = panel.frame();
    bool onSomeScreen =
        std::any_of(frames.begin(), frames.end(), [&](const Rect& f) { return f.intersects(frame); });
    if (!onSomeScreen) {
        VeltoLog::panel().error(fmt::format("{} shown OFF-SCREEN at {}; screens: {}", name,
                                            FrameText::rect(frame), FrameText::list(frames)));
    } else if (panel.isOnActiveSpace()) {
        VeltoLog::panel().log(fmt::format("{} shown at {}, key: {}", name, FrameText::rect(frame),
                                          boolText(panel.isKeyWindow())));
    } else {
        VeltoLog::panel().error(
            fmt::format("{} shown at {} but NOT on the active Space", name, FrameText::rect(frame)));
    }
}

} // namespace velto::SpaceGuard
