#include "App/VeltoController.hpp"

#include "Base/CompletionBarrier.hpp"
#include "Base/Text.hpp"
#include "Commands/AudioOutputs.hpp"
#include "Commands/GlyphCatalogue.hpp"
#include "Commands/QuickActions.hpp"
#include "Commands/RunningApps.hpp"
#include "Commands/SystemCommands.hpp"
#include "Commands/VeltoCommands.hpp"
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

// A section's change test over a value read from its inputs: true when the value differs from the one
// read at the last test. The first test reads it only.
template <class Read> std::function<bool()> changedValue(Read read) {
    return [read, seen = std::optional<decltype(read())>()]() mutable {
        auto now = read();
        if (seen && *seen == now) {
            return false;
        }
        seen = std::move(now);
        return true;
    };
}

// What the audio output items are made from.
struct AudioState {
    bool available = false;
    std::vector<AudioDevice> devices;
    std::optional<AudioDeviceID> current;
    bool operator==(const AudioState&) const = default;
};

AudioState audioState() {
    auto& audio = platform().audioDevices();
    if (!audio.isAvailable()) {
        return {};
    }
    return {true, audio.devices(), audio.defaultOutputDevice()};
}

// What the running-application items are made from: each application's instance and the fields its items
// show or sort by, this process, and the locale the names are sorted in.
struct RunningState {
    struct App {
        std::uint64_t instance = 0;
        int processIdentifier = 0;
        std::optional<std::string> bundleIdentifier;
        std::string localizedName;
        std::optional<std::string> bundlePath;
        ActivationPolicy activationPolicy = ActivationPolicy::regular;
        bool operator==(const App&) const = default;
    };
    std::vector<App> apps;
    int ownProcess = 0;
    std::string locale;
    bool operator==(const RunningState&) const = default;
};

RunningState runningState() {
    auto& workspace = platform().workspace();
    RunningState state;
    for (const auto& app : workspace.runningApplications()) {
        if (app) {
            state.apps.push_back({app->instance, app->processIdentifier, app->bundleIdentifier,
                                  app->localizedName, app->bundlePath, app->activationPolicy});
        }
    }
    state.ownProcess = workspace.currentProcessIdentifier();
    state.locale = platform().locale().localeIdentifier();
    return state;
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
    commandTab_->makeOverlay = neighbours_.makeCommandTabOverlay;
    recall_ = std::make_unique<HistoryRecall>(*queryHistory_);
    switcherKeys_ =
        std::make_unique<SwitcherKeys>(*settings_, switcherApps_, currentApp_, [this] { hide(); });
    remap_ = std::make_unique<RemapQueue>(*settings_, [this] {
        configureHotkey();
        hyperKeyMappingApplied.emit();
    });
    buildSections();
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
    commandTab_->onEnd = [weak] {
        if (auto self = weak.get()) {
            self->hotkey_->leaveCommandTab();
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
    VELTO_CHECK_SEQUENCE(sequence_);
    // Texts are equal when canonically equivalent: a composed and a decomposed "é" are the same query.
    if (text == query_.get() || Text::canonicallyEqual(text, query_.get())) {
        return;
    }
    recall_->queryChanged();
    query_.set(text);
    refresh();
}

void VeltoController::setSelection(int value) {
    if (selection_.get() != value) {
        selection_.set(value);
    }
}

void VeltoController::refresh() {
    VELTO_CHECK_SEQUENCE(sequence_);
    const std::string& text = query_.get();
    if (settings_->startsCompact() && Text::trimSpaces(text).empty()) {
        results_.set({});
        setSelection(0);
        return;
    }
    if (auto prefix = windowPrefix(text); !prefix.empty()) {
        auto rest = Text::trimSpaces(std::string_view(text).substr(prefix.size()));
        windows_->captureIfNeeded(appSwitcher_->apps(nullptr), currentApp_.get());
        results_.set(windows_->results(rest));
    } else if (auto prefix = glyphPrefix(text); !prefix.empty()) {
        auto rest = Text::trimSpaces(std::string_view(text).substr(prefix.size()));
        if (rest.empty()) {
            results_.set(GlyphCatalogue::browsable(*usage_));
        } else {
            results_.set(SearchEngine::results(rest, GlyphCatalogue::items(), {}, *usage_,
                                               static_cast<int>(glyphLimit)));
        }
    } else {
        static const std::vector<ScriptCommand> noScripts;
        const auto& commands = settings_->includesScripts() ? scripts_->commands().get() : noScripts;
        auto quickActions = QuickActions::items(text, *settings_, commands);
        updateCatalogue();
        results_.set(SearchEngine::results(text, catalogueView(), prepared_, quickActions, *usage_,
                                           static_cast<int>(settings_->resultCount())));
    }
    const auto count = static_cast<int>(results_.get().size());
    setSelection(count == 0 ? 0 : std::min(selection_.get(), count - 1));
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

void VeltoController::buildSections() {
    using S = VeltoSettings;
    auto append = [](const std::vector<LaunchItem>& items) {
        return [&items](bool, std::vector<LaunchItem>& into) {
            into.insert(into.end(), items.begin(), items.end());
        };
    };
    auto made = [](auto make) {
        return [make](bool, std::vector<LaunchItem>& into) {
            auto items = make();
            into.insert(into.end(), std::make_move_iterator(items.begin()),
                        std::make_move_iterator(items.end()));
        };
    };
    auto source = [&append](ItemSource& source, VeltoSettings::Setting<bool> VeltoSettings::*includedBy) {
        const auto& items = source.items();
        return Section{append(items.get()),
                       includedBy,
                       &source,
                       true,
                       changedValue([&items] { return items.generation(); }),
                       &items.get(),
                       &items.prepared()};
    };
    auto fixed = [] { return false; };
    auto& menuBar = *menuBar_;
    // In catalogue order. Scanned sections are rescanned by reindex; prunable ones keep their ids at the
    // start-up prune; the menu items are neither: their ids are spared.
    sections_ = {
        source(*indexer_, nullptr),
        {[this](bool live, std::vector<LaunchItem>& into) {
             auto items = ownCommands(live);
             into.insert(into.end(), std::make_move_iterator(items.begin()),
                         std::make_move_iterator(items.end()));
         },
         nullptr, nullptr, true, fixed},
        {made([this] { return URLAlias::items(settings_->urlAliases()); }), nullptr, nullptr, true,
         changedValue([this] { return settings_->urlAliases(); })},
        source(*shortcuts_, &S::includesShortcuts),
        source(*scripts_, &S::includesScripts),
        {append(menuBar.items()), &S::includesMenuItems, nullptr, false,
         changedValue([&menuBar] { return menuBar.itemsGeneration(); }), &menuBar.items()},
        {made([this] { return SystemCommands::all(*settings_); }), &S::includesSystemCommands, nullptr, true,
         fixed},
        source(*panes_, &S::includesSettingsPanes),
        {made([] { return AudioOutputs::items(); }), &S::includesAudioOutputs, nullptr, true,
         changedValue(audioState)},
        {made([] { return RunningApps::items(); }), &S::includesRunningApps, nullptr, true,
         changedValue(runningState)},
    };
}

namespace {

// Sections at least this large have their replaced prepared texts freed off the main thread.
constexpr std::size_t freedApart = 1000;

} // namespace

void VeltoController::updateCatalogue() {
    // Only the sections that changed (in content or in being listed) are made and prepared again.
    bool anyChanged = false;
    std::vector<SearchEngine::PreparedCatalogue> retired;
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        auto& section = sections_[index];
        const bool included = !section.includedBy || ((*settings_).*section.includedBy)();
        bool changed = included != section.included;
        section.included = included;
        // Asked every time it is listed, so that it remembers what the items were last made from.
        if (included && (section.changed() || !section.built)) {
            if (!section.listed) {
                section.made.clear();
                section.append(true, section.made);
            }
            const auto* ahead = section.preparedBySource;
            if (section.prepared.size() >= freedApart) {
                retired.push_back(std::move(section.prepared));
            }
            section.prepared = ahead && !ahead->empty() && ahead->size() == section.items().size()
                                   ? *ahead
                                   : SearchEngine::PreparedCatalogue(section.items());
            section.built = true;
            changed = true;
        }
        anyChanged = anyChanged || changed;
    }
    if (!anyChanged) {
        return;
    }
    catalogueCopied_ = false;
    prepared_ = {};
    for (const auto& section : sections_) {
        if (section.included) {
            prepared_.append(section.prepared);
        }
    }
    // A large section's old prepared texts are freed on a runner: tens of thousands of small blocks, a
    // millisecond or more the refresh that finds the new list would otherwise spend. They are immutable.
    if (!retired.empty()) {
        platform().runner(RunnerKind::userInitiated).postTask([retired = std::move(retired)] {});
    }
}

SearchEngine::CatalogueView VeltoController::catalogueView() const {
    SearchEngine::CatalogueView view;
    for (const auto& section : sections_) {
        if (section.included) {
            view.append(section.items());
        }
    }
    return view;
}

const std::vector<LaunchItem>& VeltoController::catalogue() {
    VELTO_CHECK_SEQUENCE(sequence_);
    updateCatalogue();
    if (!catalogueCopied_) {
        catalogue_.clear();
        const auto view = catalogueView();
        for (const auto& part : view.parts()) {
            catalogue_.insert(catalogue_.end(), part.begin(), part.end());
        }
        catalogueCopied_ = true;
    }
    return catalogue_;
}

std::set<std::string> VeltoController::prunableIDs() {
    VELTO_CHECK_SEQUENCE(sequence_);
    // Whatever the source switches say: a switched-off source's picks come back when it is switched on.
    std::vector<LaunchItem> items;
    for (const auto& section : sections_) {
        if (section.prunable) {
            section.append(false, items);
        }
    }
    std::set<std::string> ids;
    for (const auto& item : items) {
        ids.insert(item.id);
    }
    return ids;
}

// --- Showing, hiding, running -------------------------------------------------------------------------

void VeltoController::toggle() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (panel_ && panel_->isVisible()) {
        VeltoLog::panel().log(fmt::format("Toggle: visible at {}; hiding", FrameText::rect(panel_->frame())));
        hide();
        return;
    }
    VeltoLog::panel().log("Toggle: showing");
    show("");
}

void VeltoController::show(const std::string& prefilling) {
    VELTO_CHECK_SEQUENCE(sequence_);
    currentApp_.set(platform().workspace().frontmostApplication());
    if (settings_->includesMenuItems()) {
        menuBar_->capture(currentApp_.get());
    }
    refreshSwitcher();
    switcherKeys_->install();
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
    presentationToken_.set(presentationToken_.get() + 1);
    if (panel_) {
        panel_->show(settings_->panelPlacement());
    }
}

void VeltoController::hide() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (panel_) {
        panel_->hide();
    }
    switcherKeys_->remove();
    switcherApps_.set({});
    currentApp_.set(nullptr);
    windows_->reset();
    setQuery("");
    setSelection(0);
    recall_->reset();
}

void VeltoController::run(LaunchItem item) {
    VELTO_CHECK_SEQUENCE(sequence_);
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
    VELTO_CHECK_SEQUENCE(sequence_);
    const auto& rows = results_.get();
    int index = selection_.get();
    if (index >= 0 && index < static_cast<int>(rows.size())) {
        run(rows[static_cast<std::size_t>(index)].item);
    }
}

void VeltoController::revealSelection() {
    VELTO_CHECK_SEQUENCE(sequence_);
    const auto& rows = results_.get();
    int index = selection_.get();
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
    VELTO_CHECK_SEQUENCE(sequence_);
    const auto count = static_cast<int>(results_.get().size());
    if (count == 0) {
        return;
    }
    // Wrap around in both directions, for any step.
    int next = ((selection_.get() + by) % count + count) % count;
    setSelection(next);
}

void VeltoController::select(int index) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (index >= 0 && index < static_cast<int>(results_.get().size())) {
        setSelection(index);
    }
}

void VeltoController::recallOlder() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (auto step = recall_->older(query_.get())) {
        recall(*step);
    }
}

void VeltoController::recallNewer() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (auto step = recall_->newer()) {
        recall(*step);
    }
}

void VeltoController::recall(const HistoryRecall::Step& step) {
    recall_->recall(step, [this](const std::string& text) { setQuery(text); });
    setSelection(0);
}

std::string VeltoController::inlineCompletion() const {
    const auto& text = query_.get();
    const auto& rows = results_.get();
    if (text.empty() || selection_.get() != 0 || rows.empty()) {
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
    VELTO_CHECK_SEQUENCE(sequence_);
    auto completion = inlineCompletion();
    if (!completion.empty()) {
        setQuery(query_.get() + completion);
    }
}

void VeltoController::refreshSwitcher() {
    VELTO_CHECK_SEQUENCE(sequence_);
    switcherApps_.set(settings_->showsAppSwitcher() ? appSwitcher_->apps(currentApp_.get())
                                                    : std::vector<RunningApp>{});
}

bool VeltoController::handleSwitcherKey(const LocalKeyEvent& event) {
    VELTO_CHECK_SEQUENCE(sequence_);
    return switcherKeys_->handle(event);
}

void VeltoController::beginPanelDrag() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!panel_) {
        return;
    }
    panel_->setDragStart(panel_->frame().origin, platform().screens().mouseLocation());
    panel_->clearSnapping();
}

bool VeltoController::updatePanelDrag() {
    VELTO_CHECK_SEQUENCE(sequence_);
    return panel_ && panel_->updateDrag(std::nullopt);
}

void VeltoController::endPanelDrag() {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!panel_) {
        return;
    }
    panel_->setDragStart(std::nullopt, std::nullopt);
    panel_->clearSnapping();
    settings_->panelPlacement.set(panel_->placement());
}

void VeltoController::resetPanelPlacement() {
    VELTO_CHECK_SEQUENCE(sequence_);
    settings_->panelPlacement.set(PanelPlacement{});
    if (panel_ && panel_->isVisible()) {
        panel_->show(settings_->panelPlacement());
    }
}

// --- Re-indexing and settings ----------------------------------------------------------------------------

void VeltoController::reindex(bool pruneHistory, std::function<void()> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    indexer_->configure(settings_->searchDirectories());
    auto weak = weakFactory_.getWeakPtr();
    platform().executor().post([weak, pruneHistory, completion = std::move(completion)]() mutable {
        auto self = weak.get();
        if (!self) {
            return;
        }
        std::vector<ItemSource*> scanned;
        for (const auto& section : self->sections_) {
            if (section.scanned) {
                scanned.push_back(section.scanned);
            }
        }
        auto parts = CompletionBarrier::split(
            scanned.size(), [weak, pruneHistory, completion = std::move(completion)]() mutable {
                auto self = weak.get();
                if (!self) {
                    return;
                }
                if (pruneHistory && !self->indexer_->items().empty()) {
                    self->pruneUsage();
                }
                self->refresh();
                if (completion) {
                    completion();
                }
            });
        for (std::size_t i = 0; i < scanned.size(); ++i) {
            scanned[i]->rescan(std::move(parts[i]));
        }
    });
}

void VeltoController::pruneUsage() {
    // Captured sources (the menu items) are never listed whole, and a source whose scan failed listed
    // nothing it could vouch for: their learned picks stay.
    std::vector<std::string> spared{std::string(MenuBarIndex::idPrefix)};
    for (const auto& section : sections_) {
        if (section.scanned && !section.scanned->lastScanSucceeded()) {
            spared.emplace_back(section.scanned->identifierPrefix());
        }
    }
    usage_->prune(prunableIDs(), [spared](const std::string& id) {
        return std::any_of(spared.begin(), spared.end(),
                           [&id](const std::string& prefix) { return id.rfind(prefix, 0) == 0; });
    });
}

void VeltoController::applyHyperKeyMapping() {
    VELTO_CHECK_SEQUENCE(sequence_);
    remap_->apply();
}

void VeltoController::configureHotkey() {
    VELTO_CHECK_SEQUENCE(sequence_);
    hotkey_->configure(settings_->activation(), settings_->keyCombo(), settings_->glyphCombo(),
                       settings_->capsLockIsHyper(), settings_->replacesCommandTab());
}

void VeltoController::applySettings() {
    VELTO_CHECK_SEQUENCE(sequence_);
    applyHyperKeyMapping();
    configureHotkey();
    reindex(false);
    refresh();
}

} // namespace velto
