#include "Index/MenuBarIndex.hpp"

#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Platform/Platform.hpp"
#include "Support/VeltoLog.hpp"

#include <fmt/format.h>

namespace velto {

namespace {

bool stops(const MenuBarIndex::ShouldStop& shouldStop) {
    return shouldStop && shouldStop();
}

std::optional<std::string> stringValue(const AXValue& value) {
    if (const auto* text = value.asString()) {
        return *text;
    }
    return std::nullopt;
}

std::optional<std::string> title(const AXElement& element) {
    AXValue value;
    if (!element || element->copyAttributeValue(AXName::title, value) != AXError::success) {
        return std::nullopt;
    }
    return stringValue(value);
}

bool sameTitle(const std::optional<std::string>& actual, const std::string& expected) {
    return actual && Text::canonicallyEqual(*actual, expected);
}

AXElement menuBarOf(int pid) {
    auto app = platform().accessibility().applicationElement(pid);
    if (!app) {
        return nullptr;
    }
    app->setMessagingTimeout(MenuBarIndex::messagingTimeout);
    AXValue value;
    if (app->copyAttributeValue(AXName::menuBar, value) != AXError::success) {
        return nullptr;
    }
    const auto* element = value.asElement();
    return element ? *element : nullptr;
}

template <class T> std::vector<T> appending(std::vector<T> list, T value) {
    list.push_back(std::move(value));
    return list;
}

} // namespace

MenuBarIndex::MenuBarIndex(std::vector<LaunchItem> seeded) : items_(std::move(seeded)) {}

void MenuBarIndex::capture(const RunningApp& frontmost) {
    VELTO_CHECK_SEQUENCE(sequence_);
    const auto generation = ++*generation_;
    auto& p = platform();
    if (!frontmost || frontmost->processIdentifier == p.workspace().currentProcessIdentifier() ||
        !p.accessibility().isProcessTrusted()) {
        setItems({});
        capturedPid_.reset();
        return;
    }
    const int pid = frontmost->processIdentifier;
    // Another application's old items must not be offered over this one; the same application's stay
    // until the new walk replaces them.
    if (capturedPid_ != pid) {
        setItems({});
    }
    capturedPid_ = pid;

    std::string key = frontmost->bundleIdentifier ? *frontmost->bundleIdentifier : fmt::format("pid:{}", pid);
    std::string name = frontmost->localizedName.empty() ? std::string("App") : frontmost->localizedName;
    std::optional<std::string> bundlePath = frontmost->bundlePath;

    auto& executor = p.executor();
    const auto deadline = executor.now() + walkDeadline.count();
    std::shared_ptr<const std::atomic<std::uint64_t>> current = generation_;
    ShouldStop shouldStop = [current, generation, deadline, &executor] {
        return current->load() != generation || executor.now() >= deadline;
    };

    walk(pid, std::move(shouldStop),
         [weak = weakFactory_.getWeakPtr(), generation, pid, key = std::move(key), name = std::move(name),
          bundlePath = std::move(bundlePath)](std::vector<CapturedMenuItem> captured) {
             auto* self = weak.get();
             if (!self || self->generation_->load() != generation) {
                 return;
             }
             VeltoLog::menus().log(fmt::format("Captured {} menu items from {}", captured.size(), name));
             std::vector<LaunchItem> items;
             items.reserve(captured.size());
             for (const auto& menuItem : captured) {
                 items.push_back(item(menuItem, pid, key, name, bundlePath));
             }
             self->setItems(std::move(items));
             if (auto callback = self->onIndexChanged) {
                 callback();
             }
         });
}

void MenuBarIndex::setItems(std::vector<LaunchItem> items) {
    VELTO_CHECK_SEQUENCE(sequence_);
    // Items compare by identifier, so this tells of new identifiers only; the fresh items (their shortcuts,
    // their positions) are kept either way.
    const bool changed = items != items_;
    items_ = std::move(items);
    ++itemsGeneration_;
    if (changed) {
        itemsChanged.emit(items_);
    }
}

void MenuBarIndex::walk(int pid, ShouldStop shouldStop,
                        std::function<void(std::vector<CapturedMenuItem>)> reply) {
    auto& p = platform();
    postTaskAndReply(
        p.runner(RunnerKind::userInitiated), p.executor(),
        [pid, shouldStop = std::move(shouldStop)] { return walkSynchronously(pid, shouldStop); },
        std::move(reply));
}

void MenuBarIndex::press(int pid, std::vector<int> indexPath, std::vector<std::string> titlePath,
                         std::function<void(bool)> reply) {
    auto& p = platform();
    postTaskAndReply(
        p.runner(RunnerKind::userInitiated), p.executor(),
        [pid, indexPath = std::move(indexPath), titlePath = std::move(titlePath)] {
            return pressSynchronously(pid, indexPath, titlePath);
        },
        std::move(reply));
}

std::vector<MenuBarIndex::CapturedMenuItem> MenuBarIndex::walkSynchronously(int pid,
                                                                            const ShouldStop& shouldStop) {
    std::vector<CapturedMenuItem> results;
    if (stops(shouldStop)) {
        return results;
    }
    auto menuBar = menuBarOf(pid);
    if (!menuBar || stops(shouldStop)) {
        return results;
    }
    const auto menus = children(menuBar);
    // The leftmost menu is the system's own, the same in every application.
    for (std::size_t i = 1; i < menus.size(); ++i) {
        if (results.size() >= maximumItems || stops(shouldStop)) {
            break;
        }
        const auto menuTitle = title(menus[i]);
        if (!menuTitle || menuTitle->empty() || stops(shouldStop)) {
            continue;
        }
        const auto menu = children(menus[i]);
        if (menu.size() != 1) {
            continue;
        }
        descend(menu[0], {*menuTitle}, {static_cast<int>(i)}, 1, results, shouldStop);
    }
    return results;
}

void MenuBarIndex::descend(const AXElement& element, const std::vector<std::string>& path,
                           const std::vector<int>& indexPath, int depth,
                           std::vector<CapturedMenuItem>& results, const ShouldStop& shouldStop) {
    if (depth > maximumDepth || !element || stops(shouldStop)) {
        return;
    }
    const auto entries = children(element);
    for (std::size_t j = 0; j < entries.size(); ++j) {
        if (results.size() >= maximumItems || stops(shouldStop)) {
            return;
        }
        const auto attrs = attributes(entries[j]);
        if (!attrs.title || attrs.title->empty()) {
            continue; // separators and the like; their positions still count
        }
        const auto position = appending(indexPath, static_cast<int>(j));
        if (attrs.children.size() == 1) {
            // A submenu item: its menu is walked even when the item is disabled, since a disabled
            // submenu item can still lead to enabled commands.
            descend(attrs.children[0], appending(path, *attrs.title), position, depth + 1, results,
                    shouldStop);
        } else if (attrs.enabled) {
            results.push_back({*attrs.title, path, position, shortcut(attrs.cmdChar, attrs.cmdModifiers)});
        }
    }
}

MenuBarIndex::Attributes MenuBarIndex::attributes(const AXElement& element) {
    Attributes result;
    if (!element) {
        return result;
    }
    static const std::vector<std::string> names = {AXName::title, AXName::enabled, AXName::children,
                                                   AXName::menuItemCmdChar, AXName::menuItemCmdModifiers};
    std::vector<AXValue> values;
    if (element->copyAttributeValues(names, values) != AXError::success || values.size() != names.size()) {
        return result;
    }
    result.title = stringValue(values[0]);
    result.enabled = values[1].asBool().value_or(false);
    if (const auto* list = values[2].asElements()) {
        result.children = *list;
    }
    result.cmdChar = stringValue(values[3]);
    result.cmdModifiers = values[4].asInteger();
    return result;
}

std::vector<AXElement> MenuBarIndex::children(const AXElement& element) {
    AXValue value;
    if (!element || element->copyAttributeValue(AXName::children, value) != AXError::success) {
        return {};
    }
    const auto* list = value.asElements();
    return list ? *list : std::vector<AXElement>{};
}

std::optional<std::string> MenuBarIndex::shortcut(const std::optional<std::string>& character,
                                                  std::optional<std::int64_t> modifiers) {
    if (!character || character->empty()) {
        return std::nullopt;
    }
    const auto bits = modifiers.value_or(0);
    std::string glyphs;
    if (bits & 4) {
        glyphs += "⌃";
    }
    if (bits & 2) {
        glyphs += "⌥";
    }
    if (bits & 1) {
        glyphs += "⇧";
    }
    if (!(bits & 8)) {
        glyphs += "⌘";
    }
    return glyphs + Text::uppercased(*character);
}

bool MenuBarIndex::pressSynchronously(int pid, const std::vector<int>& indexPath,
                                      const std::vector<std::string>& titlePath) {
    if (titlePath.empty() || indexPath.size() != titlePath.size()) {
        return false;
    }
    auto current = menuBarOf(pid);
    if (!current) {
        return false;
    }
    AXElement taken;
    for (std::size_t level = 0; level < titlePath.size(); ++level) {
        const auto entries = children(current);
        const auto& expected = titlePath[level];
        const int position = indexPath[level];
        taken = nullptr;
        const bool inside = position >= 0 && static_cast<std::size_t>(position) < entries.size();
        if (inside && sameTitle(title(entries[static_cast<std::size_t>(position)]), expected)) {
            taken = entries[static_cast<std::size_t>(position)];
        } else {
            for (std::size_t k = 0; k < entries.size(); ++k) {
                if (inside && k == static_cast<std::size_t>(position)) {
                    continue; // already read above
                }
                if (sameTitle(title(entries[k]), expected)) {
                    taken = entries[k];
                    break;
                }
            }
        }
        if (!taken) {
            return false;
        }
        if (level + 1 < titlePath.size()) {
            const auto menu = children(taken);
            if (menu.size() != 1 || !menu[0]) {
                return false;
            }
            current = menu[0];
        }
    }
    return taken->performAction(AXName::press) == AXError::success;
}

LaunchItem MenuBarIndex::item(const CapturedMenuItem& captured, int pid, const std::string& key,
                              const std::string& appName, const std::optional<std::string>& bundlePath) {
    auto titlePath = appending(captured.menuPath, captured.title);
    std::vector<std::string> subtitlePieces{appName};
    subtitlePieces.insert(subtitlePieces.end(), captured.menuPath.begin(), captured.menuPath.end());
    auto keywords = appending(captured.menuPath, appName);

    auto run = [pid, indexPath = captured.indexPath, titlePath, appName] {
        platform().executor().postDelayed(pressDelay, [pid, indexPath, titlePath, appName] {
            press(pid, indexPath, titlePath, [appName, depth = titlePath.size()](bool pressed) {
                if (!pressed) {
                    // Menu titles carry document names and window titles: the log names only the
                    // application and how deep the item sat.
                    VeltoLog::menus().error(
                        fmt::format("Menu press went nowhere: {}, depth {}", appName, depth));
                }
            });
        });
    };

    return LaunchItem{
        std::string(idPrefix) + key + ":" + Text::join(titlePath, "▸"),
        captured.title,
        Text::join(subtitlePieces, " ▸ "),
        LaunchItem::Kind::menuItem,
        bundlePath ? LaunchItem::Icon::file(*bundlePath) : LaunchItem::Icon::symbol("filemenu.and.selection"),
        std::move(keywords),
        captured.shortcut ? *captured.shortcut : std::string("Menu"),
        false,
        std::nullopt,
        std::move(run),
    };
}

} // namespace velto
