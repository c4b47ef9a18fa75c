#pragma once
// The centre of the launcher: owns the settings, the item sources, the usage store and the query history,
// the key listener and the switchers; holds the launcher's state (the query, the rows, the selection) and
// turns every change of the query into new rows; shows, hides and runs. Three parts of its work live in
// objects of their own that it owns: the history recall, the switcher keys and the remap queue. One
// instance, made by the application delegate and kept for the life of the process. Main thread only.

#include "App/HistoryRecall.hpp"
#include "App/LauncherPanel.hpp"
#include "App/Neighbours.hpp"
#include "App/RemapQueue.hpp"
#include "App/SwitcherKeys.hpp"
#include "Base/Observable.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Commands/AppSwitcher.hpp"
#include "Commands/CommandTabSwitcher.hpp"
#include "Hotkey/HotkeyManager.hpp"
#include "Index/AppIndexer.hpp"
#include "Index/MenuBarIndex.hpp"
#include "Index/ScriptsIndex.hpp"
#include "Index/SettingsPanesIndex.hpp"
#include "Index/ShortcutsIndex.hpp"
#include "Index/WindowIndex.hpp"
#include "Model/LaunchItem.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/LocalEventMonitors.hpp"
#include "Search/QueryHistory.hpp"
#include "Search/SearchEngine.hpp"
#include "Search/UsageStore.hpp"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velto {

class VeltoController final {
public:
    // The components a caller may hand in; every absent one is created anew (the settings on the standard
    // user defaults, the sources empty and idle).
    struct Components {
        std::unique_ptr<VeltoSettings> settings;
        std::unique_ptr<AppIndexer> indexer;
        std::unique_ptr<ShortcutsIndex> shortcuts;
        std::unique_ptr<SettingsPanesIndex> panes;
        std::unique_ptr<ScriptsIndex> scripts;
        std::unique_ptr<MenuBarIndex> menuBar;
    };

    // Main-row digit keys to the digit they type (the keypad is not among them).
    static constexpr auto digitKeyCodes = SwitcherKeys::digitKeyCodes;
    // The letter w and a straight double quote: what the Command-Tab window search opens with.
    static constexpr const char* windowSearchPrefill = "w\"";

    // Creating the controller starts nothing: no scan, no listener, no monitor.
    explicit VeltoController(Components components = {}, Neighbours neighbours = {});
    ~VeltoController();
    VeltoController(const VeltoController&) = delete;
    VeltoController& operator=(const VeltoController&) = delete;

    // --- Components ----------------------------------------------------------------------------------
    VeltoSettings& settings() { return *settings_; }
    AppIndexer& indexer() { return *indexer_; }
    ShortcutsIndex& shortcuts() { return *shortcuts_; }
    SettingsPanesIndex& panes() { return *panes_; }
    ScriptsIndex& scripts() { return *scripts_; }
    MenuBarIndex& menuBar() { return *menuBar_; }
    UsageStore& usage() { return *usage_; }
    QueryHistory& queryHistory() { return *queryHistory_; }
    HotkeyManager& hotkey() { return *hotkey_; }
    WindowIndex& windows() { return *windows_; }
    AppSwitcher& appSwitcher() { return *appSwitcher_; }
    CommandTabSwitcher& commandTab() { return *commandTab_; }
    LauncherPanel* panel() { return panel_.get(); }

    // --- Observable state ----------------------------------------------------------------------------
    // Read-only to everyone else: each changes only through the operations below, which keep the
    // selection within the rows and the strip in line with the setting.
    const Observable<std::vector<RunningApp>>& switcherApps() const { return switcherApps_; }
    const Observable<RunningApp>& currentApp() const { return currentApp_; }
    const Observable<std::string>& query() const { return query_; }
    const Observable<std::vector<SearchResult>>& results() const { return results_; }
    const Observable<int>& selection() const { return selection_; }
    // Goes up by one at every showing, so a view can tell each opening from the last.
    const Observable<int>& presentationToken() const { return presentationToken_; }
    // Set by the application delegate: starts the updater's check for updates.
    std::function<void()> onCheckForUpdates;

    // Every writer of the query goes through here: a changed text drops the history cursor (unless a recall
    // is under way) and refreshes; the same text does nothing.
    void setQuery(const std::string& text);

    // --- Routing -------------------------------------------------------------------------------------
    void refresh();
    // The items the query is ranked against, in catalogue order, as one list: a copy made when asked after
    // one of its inputs changed (the ranking reads the sections' lists in place).
    const std::vector<LaunchItem>& catalogue();
    std::set<std::string> prunableIDs();

    // --- Showing, hiding, running --------------------------------------------------------------------
    void toggle();
    void show(const std::string& prefilling);
    void hide();
    // Takes its own copy: hiding replaces the rows the item may have come from.
    void run(LaunchItem item);
    void runSelection();
    void revealSelection();

    // --- Interactions --------------------------------------------------------------------------------
    void moveSelection(int by);
    void select(int index);
    void recallOlder();
    void recallNewer();
    std::string inlineCompletion() const;
    void acceptCompletion();
    void refreshSwitcher();
    bool handleSwitcherKey(const LocalKeyEvent& event);
    void beginPanelDrag();
    bool updatePanelDrag();
    void endPanelDrag();
    void resetPanelPlacement();

    // --- Re-indexing and settings --------------------------------------------------------------------
    // Rescans the four scanned sources; at start-up only, prunes what was learned of things gone. The
    // completion runs after the closing refresh.
    void reindex(bool pruneHistory, std::function<void()> completion = {});
    // Brings the Caps Lock remap in line with the setting. The remap work runs one job at a time, each
    // deciding from the setting as it stands when its turn comes.
    void applyHyperKeyMapping();
    void configureHotkey();
    void applySettings();
    // Whether remap work is queued or running.
    bool isApplyingHyperKeyMapping() const { return remap_->isBusy(); }
    // Told when a job of the remap work has ended and the key listener was reconfigured after it.
    Signal<> hyperKeyMappingApplied;

    std::optional<int> historyCursor() const { return recall_->cursor(); }
    const std::string& draftQuery() const { return recall_->draft(); }
    bool hasSwitcherKeyMonitor() const { return switcherKeys_->isInstalled(); }

private:
    void wireCallbacks();
    void recall(const HistoryRecall::Step& step);
    void setSelection(int value);
    std::vector<LaunchItem> ownCommands(bool live);
    void buildSections();
    void updateCatalogue();
    // The included sections' items in catalogue order, read in place; up to date after updateCatalogue.
    SearchEngine::CatalogueView catalogueView() const;
    void pruneUsage();

    // One part of the catalogue: where its items come from, the switch that lists it, the scanned source
    // behind it (rescanned by reindex) and whether the start-up prune keeps its ids; then what the
    // catalogue keeps of it between keystrokes.
    struct Section {
        // Appends the section's items; live is false when only the ids are wanted (no actions bound).
        std::function<void(bool live, std::vector<LaunchItem>& into)> append;
        VeltoSettings::Setting<bool> VeltoSettings::*includedBy = nullptr; // always listed when none
        ItemSource* scanned = nullptr;
        bool prunable = true;
        // Whether what the items are made from differs from the last time it was asked.
        std::function<bool()> changed;
        // A source's own list, read in place; null where the items are made here (and kept in `made`).
        const std::vector<LaunchItem>* listed = nullptr;
        // The prepared form the source made of its list as it built it, when it made one.
        const SearchEngine::PreparedCatalogue* preparedBySource = nullptr;

        bool included = false;
        bool built = false;
        std::vector<LaunchItem> made{};
        SearchEngine::PreparedCatalogue prepared{};

        const std::vector<LaunchItem>& items() const { return listed ? *listed : made; }
    };

    Neighbours neighbours_;
    std::unique_ptr<HotkeyManager> hotkey_;
    std::unique_ptr<WindowIndex> windows_;
    std::unique_ptr<VeltoSettings> settings_;
    std::unique_ptr<AppIndexer> indexer_;
    std::unique_ptr<ShortcutsIndex> shortcuts_;
    std::unique_ptr<SettingsPanesIndex> panes_;
    std::unique_ptr<ScriptsIndex> scripts_;
    std::unique_ptr<MenuBarIndex> menuBar_;
    std::unique_ptr<UsageStore> usage_;
    std::unique_ptr<QueryHistory> queryHistory_;
    std::unique_ptr<AppSwitcher> appSwitcher_;
    std::unique_ptr<CommandTabSwitcher> commandTab_;
    std::vector<Section> sections_;
    std::vector<LaunchItem> catalogue_;
    bool catalogueCopied_ = false; // catalogue_ holds the sections' present items
    SearchEngine::PreparedCatalogue prepared_;

    Observable<std::vector<RunningApp>> switcherApps_;
    Observable<RunningApp> currentApp_;
    Observable<std::string> query_;
    Observable<std::vector<SearchResult>> results_;
    Observable<int> selection_{0};
    Observable<int> presentationToken_{0};
    std::unique_ptr<HistoryRecall> recall_;
    std::unique_ptr<SwitcherKeys> switcherKeys_;
    std::unique_ptr<RemapQueue> remap_;
    std::unique_ptr<LauncherPanel> panel_;

    SequenceChecker sequence_;
    WeakPtrFactory<VeltoController> weakFactory_{this};
};

} // namespace velto
