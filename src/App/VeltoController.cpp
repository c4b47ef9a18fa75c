#include "App/VeltoController.hpp"

#include "Base/Text.hpp"
#include "Commands/AudioOutputs.hpp"
#include "Commands/GlyphCatalogue.hpp"
#include "Commands/QuickActions.hpp"
#include "Commands/RunningApps.hpp"
#include "Commands/SystemCommands.hpp"
#include "Commands/VeltoCommands.hpp"
#include "Hotkey/HyperKey.hpp"
#include "Launcher/FrameText.hpp"
#include "Model/URLAlias.hpp"
#include "Platform/Platform.hpp"
#include "Search/SearchEngine.hpp"
#include "Support/VeltoLog.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace velto {

namespace {

constexpr std::size_t glyphLimit = 60;

// Whether the text begins with the prefix as whole characters (so "w\"" followed by a combining mark that
// joins the quote is no prefix).
bool hasCharacterPrefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    return text.size() == prefix.size() || Text::characterIndexAtByteOffset(text, prefix.size()) ==
                                               Text::characterIndexAtByteOffset(text, prefix.size() - 1) + 1;
}

// The glyph prefix the query begins with, tested in order; empty when none.
std::string_view glyphPrefix(std::string_view query) {
    for (std::string_view prefix : {":", "emoji ", "key "}) {
        if (hasCharacterPrefix(query, prefix)) {
            return prefix;
        }
    }
    return {};
}

// The window-search prefix ("w" and a straight or curly double quote) the query begins with; empty when none.
std::string_view windowPrefix(std::string_view query) {
    for (std::string_view prefix : {"w\"", "w\xE2\x80\x9C", "w\xE2\x80\x9D"}) {
        if (hasCharacterPrefix(query, prefix)) {
            return prefix;
        }
    }
    return {};
}

} // namespace

VeltoController::VeltoController(Components components, Neighbours neighbours)
    : neighbours_(std::move(neighbours)), hotkey_(std::make_unique<HotkeyManager>()),
      windows_(std::make_unique<WindowIndex>()) {
    settings_ = components.settings ? std::move(components.settings)
                                    : std::make_unique<VeltoSettings>(platform().userDefaults());
    indexer_ = components.indexer ? std::move(components.indexer) : std::make_unique<AppIndexer>();
    shortcuts_ = components.shortcuts ? std::move(components.shortcuts) : std::make_unique<ShortcutsIndex>();
    panes_ = components.panes ? std::move(components.panes) : std::make_unique<SettingsPanesIndex>();
    scripts_ = components.scripts ? std::move(components.scripts) : std::make_unique<ScriptsIndex>();
    menuBar_ = components.menuBar ? std::move(components.menuBar) : std::make_unique<MenuBarIndex>();
    usage_ = std::make_unique<UsageStore>(settings_->defaults());
    queryHistory_ = std::make_unique<QueryHistory>(settings_->defaults());
    appSwitcher_ = std::make_unique<AppSwitcher>();
    commandTab_ = std::make_unique<CommandTabSwitcher>(*appSwitcher_, *settings_);
    wireCallbacks();
}

VeltoController::~VeltoController() = default;

void VeltoController::wireCallbacks() {
    auto weak = weakFactory_.getWeakPtr();
    hotkey_->onActivate = [weak] {
        auto self = weak.get();
        if (!self) {
            return;
        }
        if (self->neighbours_.isSetupWindowKey && self->neighbours_.isSetupWindowKey()) {
            return;
        }
        self->toggle();
    };
    hotkey_->onActivateGlyphPicker = [weak] {
        if (auto self = weak.get()) {
            self->show(":");
        }
    };
    hotkey_->onCommandTab = [weak](HotkeyManager::CommandTabEvent event) {
        if (auto self = weak.get()) {
            self->commandTab_->handle(event);
        }
    };
    commandTab_->onBegin = [weak] {
        auto self = weak.get();
        if (self && self->panel_ && self->panel_->isVisible()) {
            self->hide();
        }
    };
    commandTab_->onSearchWindows = [weak] {
        platform().executor().post([weak] {
            if (auto self = weak.get()) {
                self->show(windowSearchPrefill);
            }
        });
    };
    auto refreshing = [weak] {
        if (auto self = weak.get()) {
            self->refresh();
        }
    };
    windows_->onIndexChanged = refreshing;
    indexer_->onIndexChanged = refreshing;
    scripts_->onIndexChanged = refreshing;
    menuBar_->onIndexChanged = refreshing;
    scripts_->onNeedsArgument = [weak](const ScriptCommand& command) {
        auto self = weak.get();
        if (self && command.keyword) {
            self->show(*command.keyword + " ");
        }
    };
    appSwitcher_->onAppsChanged = [weak] {
        auto self = weak.get();
        if (self && self->panel_ && self->panel_->isVisible()) {
            self->refreshSwitcher();
        }
    };
}

// --- Query and routing ------------------------------------------------------------------------------

void VeltoController::setQuery(const std::string& text) {
    // Texts are equal when canonically equivalent: a composed and a decomposed "é" are the same query.
    if (text == query_.get() || Text::canonicallyEqual(text, query_.get())) {
        return;
    }
    if (!isRecallingHistory_) {
        historyCursor_.reset();
    }
    query_.set(text);
    refresh();
}

void VeltoController::setSelection(int value) {
    if (selection.get() != value) {
        selection.set(value);
    }
}

void VeltoController::refresh() {
    const std::string& text = query_.get();
    if (settings_->startsCompact() && Text::trimSpaces(text).empty()) {
        results.set({});
        setSelection(0);
        return;
    }
    if (auto prefix = windowPrefix(text); !prefix.empty()) {
        auto rest = Text::trimSpaces(std::string_view(text).substr(prefix.size()));
        windows_->captureIfNeeded(appSwitcher_->apps(nullptr), currentApp.get());
        results.set(windows_->results(rest));
    } else if (auto prefix = glyphPrefix(text); !prefix.empty()) {
        auto rest = Text::trimSpaces(std::string_view(text).substr(prefix.size()));
        if (rest.empty()) {
            results.set(GlyphCatalogue::browsable(*usage_));
        } else {
            results.set(SearchEngine::results(rest, GlyphCatalogue::items(), {}, *usage_,
                                              static_cast<int>(glyphLimit)));
        }
    } else {
        static const std::vector<ScriptCommand> noScripts;
        const auto& commands = settings_->includesScripts() ? scripts_->commands().get() : noScripts;
        auto quickActions = QuickActions::items(text, *settings_, commands);
        results.set(SearchEngine::results(text, catalogue(), quickActions, *usage_,
                                          static_cast<int>(settings_->maximumResults())));
    }
    const auto count = static_cast<int>(results.get().size());
    setSelection(count == 0 ? 0 : std::min(selection.get(), count - 1));
}

std::vector<LaunchItem> VeltoController::ownCommands(bool live) {
    if (!live) {
        return VeltoCommands::items({}, {});
    }
    auto weak = weakFactory_.getWeakPtr();
    return VeltoCommands::items(
        [weak] {
            auto self = weak.get();
            if (self && self->onCheckForUpdates) {
                self->onCheckForUpdates();
            }
        },
        [weak] {
            auto self = weak.get();
            if (self && self->neighbours_.showChangelog) {
                self->neighbours_.showChangelog();
            }
        });
}

std::vector<LaunchItem> VeltoController::catalogue() {
    std::vector<LaunchItem> items;
    auto append = [&items](const std::vector<LaunchItem>& more) {
        items.insert(items.end(), more.begin(), more.end());
    };
    append(indexer_->items().get());
    append(ownCommands(true));
    append(URLAlias::items(settings_->urlAliases()));
    if (settings_->includesShortcuts()) {
        append(shortcuts_->items().get());
    }
    if (settings_->includesScripts()) {
        append(scripts_->items().get());
    }
    if (settings_->includesMenuItems()) {
        append(menuBar_->items());
    }
    if (settings_->includesSystemCommands()) {
        append(SystemCommands::all(*settings_));
    }
    if (settings_->includesSettingsPanes()) {
        append(panes_->items().get());
    }
    if (settings_->includesAudioOutputs()) {
        append(AudioOutputs::items());
    }
    if (settings_->includesRunningApps()) {
        append(RunningApps::items());
    }
    return items;
}

std::set<std::string> VeltoController::prunableIDs() {
    std::set<std::string> ids;
    auto add = [&ids](const std::vector<LaunchItem>& items) {
        for (const auto& item : items) {
            ids.insert(item.id);
        }
    };
    add(indexer_->items().get());
    add(shortcuts_->items().get());
    add(scripts_->items().get());
    add(ownCommands(false));
    add(URLAlias::items(settings_->urlAliases()));
    add(SystemCommands::all(*settings_));
    add(panes_->items().get());
    add(AudioOutputs::items());
    add(RunningApps::items());
    return ids;
}

// --- Showing, hiding, running -------------------------------------------------------------------------

void VeltoController::toggle() {
    if (panel_ && panel_->isVisible()) {
        VeltoLog::panel().log(fmt::format("Toggle: visible at {}; hiding", FrameText::rect(panel_->frame())));
        hide();
        return;
    }
    VeltoLog::panel().log("Toggle: showing");
    show("");
}

void VeltoController::show(const std::string& prefilling) {
    currentApp.set(platform().workspace().frontmostApplication());
    if (settings_->includesMenuItems()) {
        menuBar_->capture(currentApp.get());
    }
    refreshSwitcher();
    installSwitcherKeys();
    if (!panel_ && neighbours_.makeLauncherPanel) {
        auto weak = weakFactory_.getWeakPtr();
        panel_ = neighbours_.makeLauncherPanel(
            *this,
            [weak] {
                if (auto self = weak.get()) {
                    self->hide();
                }
            },
            [weak](const PanelPlacement& placement) {
                if (auto self = weak.get()) {
                    self->settings_->panelPlacement.set(placement);
                }
            });
    }
    setQuery(prefilling);
    setSelection(0);
    refresh();
    presentationToken.set(presentationToken.get() + 1);
    if (panel_) {
        panel_->show(settings_->panelPlacement());
    }
}

void VeltoController::hide() {
    if (panel_) {
        panel_->hide();
    }
    removeSwitcherKeys();
    switcherApps.set({});
    currentApp.set(nullptr);
    windows_->reset();
    setQuery("");
    setSelection(0);
    historyCursor_.reset();
    draftQuery_.clear();
}

void VeltoController::run(LaunchItem item) {
    std::string typed = query_.get();
    std::string usageQuery = typed;
    if (auto prefix = glyphPrefix(typed); !prefix.empty()) {
        usageQuery = Text::trimSpaces(std::string_view(typed).substr(prefix.size()));
    }
    queryHistory_->record(typed);
    hide();
    if (!item.isEphemeral) {
        usage_->record(item.id, usageQuery);
    }
    if (item.run) {
        platform().executor().post(item.run);
    }
}

void VeltoController::runSelection() {
    const auto& rows = results.get();
    int index = selection.get();
    if (index >= 0 && index < static_cast<int>(rows.size())) {
        run(rows[static_cast<std::size_t>(index)].item);
    }
}

void VeltoController::revealSelection() {
    const auto& rows = results.get();
    int index = selection.get();
    if (index < 0 || index >= static_cast<int>(rows.size())) {
        return;
    }
    auto reveal = rows[static_cast<std::size_t>(index)].item.revealURL;
    if (!reveal) {
        return;
    }
    hide();
    platform().workspace().revealFiles({*reveal});
}

// --- Interactions ---------------------------------------------------------------------------------------

void VeltoController::moveSelection(int by) {
    const auto count = static_cast<int>(results.get().size());
    if (count == 0) {
        return;
    }
    // Wrap around in both directions, for any step.
    int next = ((selection.get() + by) % count + count) % count;
    setSelection(next);
}

void VeltoController::select(int index) {
    if (index >= 0 && index < static_cast<int>(results.get().size())) {
        setSelection(index);
    }
}

void VeltoController::recallOlder() {
    int next = historyCursor_ ? *historyCursor_ + 1 : 0;
    const auto& entries = queryHistory_->entries();
    if (next < 0 || next >= static_cast<int>(entries.size())) {
        return;
    }
    if (!historyCursor_) {
        draftQuery_ = query_.get();
    }
    recall(entries[static_cast<std::size_t>(next)], next);
}

void VeltoController::recallNewer() {
    if (!historyCursor_) {
        return;
    }
    if (*historyCursor_ > 0) {
        int next = *historyCursor_ - 1;
        recall(queryHistory_->entries().at(static_cast<std::size_t>(next)), next);
    } else {
        recall(draftQuery_, std::nullopt);
    }
}

void VeltoController::recall(const std::string& text, std::optional<int> cursor) {
    isRecallingHistory_ = true;
    setQuery(text);
    isRecallingHistory_ = false;
    historyCursor_ = cursor;
    setSelection(0);
}

std::string VeltoController::inlineCompletion() const {
    const auto& text = query_.get();
    const auto& rows = results.get();
    if (text.empty() || selection.get() != 0 || rows.empty()) {
        return {};
    }
    const auto& title = rows.front().item.title;
    auto queryLength = Text::characterCount(text);
    if (queryLength >= Text::characterCount(title)) {
        return {};
    }
    if (!Text::hasPrefix(Text::lowercased(title), Text::lowercased(text))) {
        return {};
    }
    return Text::dropCharacters(title, queryLength);
}

void VeltoController::acceptCompletion() {
    auto completion = inlineCompletion();
    if (!completion.empty()) {
        setQuery(query_.get() + completion);
    }
}

void VeltoController::refreshSwitcher() {
    switcherApps.set(settings_->showsAppSwitcher() ? appSwitcher_->apps(currentApp.get())
                                                   : std::vector<RunningApp>{});
}

void VeltoController::installSwitcherKeys() {
    if (switcherKeyMonitor_) {
        return;
    }
    auto weak = weakFactory_.getWeakPtr();
    switcherKeyMonitor_ =
        platform().localEventMonitors().addKeyDownMonitor([weak](const LocalKeyEvent& event) {
            auto self = weak.get();
            return self && self->handleSwitcherKey(event);
        });
}

void VeltoController::removeSwitcherKeys() {
    switcherKeyMonitor_.reset();
}

bool VeltoController::handleSwitcherKey(const LocalKeyEvent& event) {
    if (!settings_->showsAppSwitcher() || !event.isInLauncherPanel) {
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
    const auto apps = switcherApps.get();
    const auto current = currentApp.get();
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
    hide();
    auto& workspace = platform().workspace();
    if (target->bundlePath) {
        workspace.openApplication(*target->bundlePath, OpenConfiguration{});
    } else {
        workspace.activate(target);
    }
    return true;
}

void VeltoController::beginPanelDrag() {
    if (!panel_) {
        return;
    }
    panel_->setDragStart(panel_->frame().origin, platform().screens().mouseLocation());
    panel_->clearSnapping();
}

bool VeltoController::updatePanelDrag() {
    return panel_ && panel_->updateDrag(std::nullopt);
}

void VeltoController::endPanelDrag() {
    if (!panel_) {
        return;
    }
    panel_->setDragStart(std::nullopt, std::nullopt);
    panel_->clearSnapping();
    settings_->panelPlacement.set(panel_->placement());
}

void VeltoController::resetPanelPlacement() {
    settings_->panelPlacement.set(PanelPlacement{});
    if (panel_ && panel_->isVisible()) {
        panel_->show(settings_->panelPlacement());
    }
}

// --- Re-indexing and settings ----------------------------------------------------------------------------

void VeltoController::reindex(bool pruneHistory, std::function<void()> completion) {
    indexer_->configure(settings_->searchDirectories());
    auto weak = weakFactory_.getWeakPtr();
    platform().executor().post([weak, pruneHistory, completion = std::move(completion)]() mutable {
        auto self = weak.get();
        if (!self) {
            return;
        }
        auto remaining = std::make_shared<int>(4);
        auto finished = [weak, pruneHistory, remaining, completion = std::move(completion)]() mutable {
            if (--*remaining > 0) {
                return;
            }
            auto self = weak.get();
            if (!self) {
                return;
            }
            if (pruneHistory && !self->indexer_->items().empty()) {
                // A source whose scan failed listed nothing it could vouch for: its learned picks stay.
                std::vector<std::string> spared{"menu:"};
                if (!self->shortcuts_->lastScanSucceeded()) {
                    spared.push_back("shortcut:");
                }
                if (!self->panes_->lastScanSucceeded()) {
                    spared.push_back("pane:");
                }
                if (!self->scripts_->lastScanSucceeded()) {
                    spared.push_back("script:");
                }
                if (!self->indexer_->lastScanSucceeded()) {
                    spared.push_back("app:");
                }
                self->usage_->prune(self->prunableIDs(), [spared](const std::string& id) {
                    return std::any_of(spared.begin(), spared.end(),
                                       [&id](const std::string& prefix) { return id.rfind(prefix, 0) == 0; });
                });
            }
            self->refresh();
            if (completion) {
                completion();
            }
        };
        self->indexer_->rescan(finished);
        self->shortcuts_->rescan(finished);
        self->panes_->rescan(finished);
        self->scripts_->rescan(finished);
    });
}

void VeltoController::applyHyperKeyMapping() {
    bool wanted = settings_->capsLockIsHyper();
    if (appliedHyperMapping_ && *appliedHyperMapping_ == wanted) {
        return;
    }
    appliedHyperMapping_ = wanted;
    ++pendingRemapJobs_;
    if (!remapRunning_) {
        runNextRemapJob();
    }
}

void VeltoController::runNextRemapJob() {
    if (remapRunning_ || pendingRemapJobs_ == 0) {
        return;
    }
    --pendingRemapJobs_;
    remapRunning_ = true;
    auto weak = weakFactory_.getWeakPtr();
    platform().executor().post([weak] {
        auto self = weak.get();
        if (!self) {
            return;
        }
        self->remapJob([weak] {
            auto self = weak.get();
            if (!self) {
                return;
            }
            self->remapRunning_ = false;
            self->runNextRemapJob();
        });
    });
}

void VeltoController::remapJob(std::function<void()> done) {
    auto weak = weakFactory_.getWeakPtr();
    auto finish = [weak, done = std::move(done)] {
        if (auto self = weak.get()) {
            self->configureHotkey();
        }
        done();
    };
    // Decided from the setting as it stands now, not as it stood when the job was queued: quick toggles
    // then settle on the last wish.
    if (settings_->capsLockIsHyper()) {
        HyperKey::enable([weak, finish](HyperKey::EnableResult result) {
            auto self = weak.get();
            // A remap this program installed stays owned when it is found in place (after a relaunch that
            // overlapped the previous instance's quit); a mapping list that could not be read changes
            // nothing.
            if (self && result != HyperKey::EnableResult::unreadable) {
                bool owned =
                    result == HyperKey::EnableResult::installed ||
                    (result == HyperKey::EnableResult::alreadyInPlace && self->settings_->ownsHyperMapping());
                self->settings_->ownsHyperMapping.set(owned);
            }
            finish();
        });
    } else if (settings_->ownsHyperMapping()) {
        HyperKey::remove([weak, finish] {
            if (auto self = weak.get()) {
                self->settings_->ownsHyperMapping.set(false);
            }
            finish();
        });
    } else {
        finish();
    }
}

void VeltoController::configureHotkey() {
    hotkey_->configure(settings_->activation(), settings_->keyCombo(), settings_->glyphCombo(),
                       settings_->capsLockIsHyper(), settings_->replacesCommandTab());
}

void VeltoController::applySettings() {
    applyHyperKeyMapping();
    configureHotkey();
    reindex(false);
    refresh();
}

} // namespace velto
