#include "Index/WindowIndex.hpp"

#include "Base/CompletionBarrier.hpp"
#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Platform/Platform.hpp"
#include "Search/FuzzyMatcher.hpp"
#include "Support/VeltoLog.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace velto {

namespace {

bool stops(const WindowIndex::ShouldStop& shouldStop) {
    return shouldStop && shouldStop();
}

std::string nameOf(const RunningApp& app) {
    return app->localizedName.empty() ? std::string("App") : app->localizedName;
}

} // namespace

void WindowIndex::captureIfNeeded(const std::vector<RunningApp>& apps, const RunningApp& current) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (hasCaptured_) {
        return;
    }
    hasCaptured_ = true;
    const auto generation = ++*generation_;
    auto& p = platform();
    if (!p.accessibility().isProcessTrusted()) {
        return;
    }

    std::vector<RunningApp> listed;
    std::vector<int> pids;
    for (const auto& app : apps) {
        if (app) {
            listed.push_back(app);
            pids.push_back(app->processIdentifier);
        }
    }
    std::optional<int> currentPid;
    if (current) {
        currentPid = current->processIdentifier;
    }
    auto& executor = p.executor();
    const auto start = executor.now();
    const auto deadline = start + walkDeadline.count();
    std::shared_ptr<const std::atomic<std::uint64_t>> latest = generation_;
    ShouldStop shouldStop = [latest, generation, deadline, &executor] {
        return latest->load() != generation || executor.now() >= deadline;
    };

    walk(pids, std::move(shouldStop),
         [weak = weakFactory_.getWeakPtr(), generation, listed, currentPid, start,
          &executor](std::vector<std::vector<CapturedWindow>> lists) {
             auto* self = weak.get();
             if (!self || self->generation_->load() != generation) {
                 return;
             }
             std::vector<std::vector<Window>> groups;
             const auto count = std::min(listed.size(), lists.size());
             for (std::size_t i = 0; i < count; ++i) {
                 const auto name = nameOf(listed[i]);
                 std::vector<Window> group;
                 for (auto& captured : lists[i]) {
                     group.push_back({listed[i], name, std::move(captured)});
                 }
                 groups.push_back(std::move(group));
             }
             self->windows_ = ordered(groups, currentPid);
             const auto elapsed = std::llround(static_cast<double>(executor.now() - start) / 1e6);
             VeltoLog::windows().log(fmt::format("Captured {} windows from {} apps in {} ms",
                                                 self->windows_.size(), listed.size(), elapsed));
             if (auto callback = self->onIndexChanged) {
                 callback();
             }
         });
}

void WindowIndex::reset() {
    VELTO_CHECK_SEQUENCE(sequence_);
    ++*generation_;
    hasCaptured_ = false;
    windows_.clear();
}

void WindowIndex::walk(const std::vector<int>& pids, ShouldStop shouldStop,
                       std::function<void(std::vector<std::vector<CapturedWindow>>)> reply) {
    auto& p = platform();
    auto& executor = p.executor();
    if (pids.empty()) {
        executor.post([reply = std::move(reply)] { reply({}); });
        return;
    }
    // Each application is read on a task of its own into its own slot; the last one to finish hands the
    // lists over.
    struct Walk {
        std::vector<std::vector<CapturedWindow>> lists;
        ShouldStop shouldStop;
    };
    auto state = std::make_shared<Walk>();
    state->lists.resize(pids.size());
    state->shouldStop = std::move(shouldStop);
    auto parts =
        CompletionBarrier::split(pids.size(), [state, reply = std::move(reply), &executor]() mutable {
            executor.post([lists = std::move(state->lists), reply = std::move(reply)]() mutable {
                reply(std::move(lists));
            });
        });
    auto& runner = p.runner(RunnerKind::userInitiated);
    for (std::size_t i = 0; i < pids.size(); ++i) {
        runner.postTask([state, i, pid = pids[i], done = std::move(parts[i])] {
            state->lists[i] = windows(pid, state->shouldStop);
            done();
        });
    }
}

std::vector<WindowIndex::CapturedWindow> WindowIndex::windows(int pid, const ShouldStop& shouldStop) {
    std::vector<CapturedWindow> kept;
    if (stops(shouldStop)) {
        return kept;
    }
    auto app = platform().accessibility().applicationElement(pid);
    if (!app) {
        return kept;
    }
    app->setMessagingTimeout(messagingTimeout);
    AXValue value;
    if (app->copyAttributeValue(AXName::windows, value) != AXError::success) {
        return kept;
    }
    const auto* list = value.asElements();
    if (!list) {
        return kept;
    }
    static const std::vector<std::string> names = {AXName::title, AXName::subrole, AXName::minimized};
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (stops(shouldStop)) {
            break;
        }
        const auto& element = (*list)[i];
        if (!element) {
            continue;
        }
        element->setMessagingTimeout(messagingTimeout);
        std::vector<AXValue> values;
        if (element->copyAttributeValues(names, values) != AXError::success ||
            values.size() != names.size()) {
            continue;
        }
        const auto* subrole = values[1].asString();
        // Dialogs, palettes, sheets and the like are not windows one switches to.
        if (!subrole || *subrole != AXName::subroleStandardWindow) {
            continue;
        }
        const auto* title = values[0].asString();
        kept.push_back({static_cast<int>(i), title ? *title : std::string(),
                        values[2].asBool().value_or(false), WindowHandle{element}});
    }
    return kept;
}

std::vector<WindowIndex::Window> WindowIndex::ordered(const std::vector<std::vector<Window>>& groups,
                                                      std::optional<int> currentPid) {
    std::size_t longest = 0;
    std::size_t total = 0;
    for (const auto& group : groups) {
        longest = std::max(longest, group.size());
        total += group.size();
    }
    std::vector<Window> result;
    result.reserve(total);
    // Round by round, so that each application's first window comes before anyone's second.
    for (std::size_t rank = 0; rank < longest; ++rank) {
        for (const auto& group : groups) {
            if (rank < group.size()) {
                result.push_back(group[rank]);
            }
        }
    }
    if (currentPid) {
        // The window the user was looking at is the one they least likely want to switch to.
        auto it = std::find_if(result.begin(), result.end(), [&](const Window& w) {
            return w.app->processIdentifier == *currentPid && !w.captured.isMinimized;
        });
        if (it != result.end()) {
            std::rotate(it, it + 1, result.end());
        }
    }
    return result;
}

std::vector<SearchResult> WindowIndex::results(const std::string& query) const {
    VELTO_CHECK_SEQUENCE(sequence_);
    const auto needle = Text::characters(Text::removingWhitespace(Text::lowercased(query)));
    std::vector<SearchResult> rows;
    for (const auto& window : windows_) {
        if (needle.empty()) {
            rows.push_back({item(window), 0, {}});
            continue;
        }
        const auto& title = window.captured.title;
        const auto candidate = title.empty() ? window.appName : window.appName + " " + title;
        const auto match = FuzzyMatcher::match(needle, candidate);
        if (!match) {
            continue;
        }
        std::vector<int> titleMatches;
        if (title.empty()) {
            titleMatches = match->positions; // the candidate is the row's title itself
        } else {
            // Letters matched in the application name and the space count for the score but highlight
            // nothing: the row's title is the window title alone.
            const auto prefix = static_cast<int>(Text::characterCount(window.appName)) + 1;
            const auto length = static_cast<int>(Text::characterCount(title));
            for (const int position : match->positions) {
                if (position >= prefix && position - prefix < length) {
                    titleMatches.push_back(position - prefix);
                }
            }
        }
        rows.push_back({item(window), match->score, std::move(titleMatches)});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SearchResult& a, const SearchResult& b) { return a.score > b.score; });
    if (rows.size() > maximumResults) {
        rows.resize(maximumResults);
    }
    return rows;
}

LaunchItem WindowIndex::item(const Window& window) const {
    const auto& app = window.app;
    const auto& captured = window.captured;
    auto run = [handle = captured.handle, app, appName = window.appName] {
        auto& p = platform();
        postTaskAndReply(
            p.runner(RunnerKind::userInitiated), p.executor(), [handle] { return raise(handle); },
            [app, appName](bool raised) {
                if (!raised) {
                    VeltoLog::windows().error(fmt::format("Raise failed for a window of {}", appName));
                }
                // Activation through the running instance only: an application that quit since the capture
                // stays quit rather than being launched again.
                platform().workspace().activate(app);
            });
    };
    return LaunchItem{
        fmt::format("window:{}:{}", app->processIdentifier, captured.index),
        captured.title.empty() ? window.appName : captured.title,
        window.appName,
        LaunchItem::Kind::window,
        app->bundlePath ? LaunchItem::Icon::file(*app->bundlePath) : LaunchItem::Icon::symbol("macwindow"),
        {},
        captured.isMinimized ? "Minimized" : "Window",
        true,
        std::nullopt,
        std::move(run),
    };
}

bool WindowIndex::raise(const WindowHandle& handle) {
    const auto& element = handle.element;
    if (!element) {
        return false;
    }
    AXValue minimized;
    if (element->copyAttributeValue(AXName::minimized, minimized) == AXError::success &&
        minimized.asBool().value_or(false)) {
        element->setAttributeValue(AXName::minimized, AXValue{false});
    }
    element->setAttributeValue(AXName::main, AXValue{true}); // a window that cannot be main can still rise
    return element->performAction(AXName::raise) == AXError::success;
}

} // namespace velto
