#include "Settings/SourcesPaneModel.hpp"

#include "Index/PathDisplay.hpp"
#include "Index/ScriptsIndex.hpp"
#include "Platform/Platform.hpp"
#include "Settings/Subscriptions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace velto {

namespace {

// n in decimal with the singular or the plural noun: "1 shortcut found", "0 shortcuts found".
std::string counted(std::size_t n, const char* singular, const char* plural) {
    return n == 1 ? fmt::format("1 {}", singular) : fmt::format("{} {}", n, plural);
}

} // namespace

SourcesPaneModel::SourcesPaneModel(VeltoController& controller)
    : SourcesPaneModel(controller, PaneFollowUp::of(controller)) {}

SourcesPaneModel::SourcesPaneModel(VeltoController& controller, PaneFollowUp followUp)
    : controller_(controller), settings_(controller.settings()), followUp_(std::move(followUp)) {}

std::vector<SourcesPaneModel::Folder> SourcesPaneModel::folders() const {
    std::vector<Folder> rows;
    for (const auto& path : settings_.extraDirectories()) {
        rows.push_back({path, displayPath(path)});
    }
    return rows;
}

std::string SourcesPaneModel::displayPath(const std::string& path) {
    return PathDisplay::abbreviatingHome(path, platform().fileSystem().homeDirectory());
}

void SourcesPaneModel::removeFolder(const std::string& path) {
    auto list = settings_.extraDirectories();
    if (std::erase(list, path) == 0) {
        return; // the row went with an earlier change
    }
    settings_.extraDirectories.set(std::move(list));
    followUp_.applySettings();
}

bool SourcesPaneModel::addFolders(const std::vector<std::string>& chosen) {
    auto list = settings_.extraDirectories();
    const std::set<std::string> listed(list.begin(), list.end());
    std::size_t added = 0;
    for (const auto& path : chosen) {
        if (!listed.contains(path)) {
            list.push_back(path);
            ++added;
        }
    }
    if (added == 0) {
        return false;
    }
    settings_.extraDirectories.set(std::move(list));
    followUp_.applySettings();
    return true;
}

void SourcesPaneModel::rescan() {
    controller_.indexer().rescan([refresh = followUp_.refresh] { refresh(); });
}

SourcesPaneModel::Status SourcesPaneModel::applicationStatus() const {
    if (controller_.indexer().isScanning()()) {
        return {true, scanningText};
    }
    return {false, counted(controller_.indexer().items().size(), "application", "applications")};
}

const std::array<SourcesPaneModel::Source, 6>& SourcesPaneModel::sources() {
    static const std::array<Source, 6> table{{
        {&VeltoSettings::includesMenuItems, "Current app's menu items",
         "Search and run the frontmost app's menu commands"},
        {&VeltoSettings::includesShortcuts, "Shortcuts", nullptr,
         &SourcesPaneModel::shortcutsCountDescription},
        {&VeltoSettings::includesSystemCommands, "System commands",
         "Sleep, restart, lock, radios, appearance"},
        // The desktop's own settings panels stand in for the system's settings panes.
        {&VeltoSettings::includesSettingsPanes, "Desktop settings panes", nullptr,
         &SourcesPaneModel::panesCountDescription},
        {&VeltoSettings::includesAudioOutputs, "Audio output devices", "Switch where sound goes"},
        {&VeltoSettings::includesRunningApps, "Running apps", "Quit and Force Quit commands"},
    }};
    return table;
}

const SourcesPaneModel::Source& SourcesPaneModel::scriptsSource() {
    static const Source source{&VeltoSettings::includesScripts, "User scripts", nullptr,
                               &SourcesPaneModel::scriptsCountDescription};
    return source;
}

SourcesPaneModel::Toggle SourcesPaneModel::toggle(const Source& source) const {
    return {source.title, source.description ? std::string(source.description) : (this->*source.count)(),
            (settings_.*source.setting)()};
}

void SourcesPaneModel::setIncluded(Switch setting, bool on) {
    (settings_.*setting).set(on);
    followUp_.refresh();
}

std::string SourcesPaneModel::shortcutsCountDescription() const {
    if (controller_.shortcuts().isScanning()()) {
        return loadingText;
    }
    return counted(controller_.shortcuts().items().size(), "shortcut found", "shortcuts found");
}

std::string SourcesPaneModel::panesCountDescription() const {
    return counted(controller_.panes().items().size(), "pane found", "panes found");
}

std::string SourcesPaneModel::scriptsCountDescription() const {
    if (controller_.scripts().isScanning()()) {
        return loadingText;
    }
    return counted(controller_.scripts().commands()().size(), "script found", "scripts found");
}

void SourcesPaneModel::openScriptsFolder() {
    const auto folder = ScriptsIndex::directory();
    platform().fileSystem().createDirectories(folder);
    platform().workspace().openFile(folder);
}

std::string SourcesPaneModel::exampleScriptPath() {
    return ScriptsIndex::directory() + "/" + exampleScriptName;
}

void SourcesPaneModel::addExampleScript() {
    auto& files = platform().fileSystem();
    const auto path = exampleScriptPath();
    const auto present = files.attributes(path);
    // A link that leads nowhere is still the user's: it is not replaced either.
    if (!present.exists && !present.isSymbolicLink) {
        files.createDirectories(ScriptsIndex::directory());
        files.writeFileAtomically(path, exampleScript);
        files.setPermissions(path, exampleScriptPermissions);
    }
    platform().workspace().revealFiles({path});
    controller_.scripts().rescan([refresh = followUp_.refresh] { refresh(); });
}

void SourcesPaneModel::forgetLearnedOrder() {
    controller_.usage().reset();
    controller_.queryHistory().clear();
    followUp_.refresh();
}

Subscription SourcesPaneModel::observe(std::function<void()> changed) {
    Subscriptions all;
    auto each = [changed](const auto&) { changed(); };
    all.add(settings_.extraDirectories.subscribe(each));
    for (const auto& source : sources()) {
        all.add((settings_.*source.setting).subscribe(each));
    }
    all.add((settings_.*scriptsSource().setting).subscribe(each));
    all.add(controller_.indexer().isScanning().subscribe(each));
    all.add(controller_.indexer().items().subscribe(each));
    all.add(controller_.shortcuts().isScanning().subscribe(each));
    all.add(controller_.shortcuts().items().subscribe(each));
    all.add(controller_.panes().items().subscribe(each));
    all.add(controller_.scripts().isScanning().subscribe(each));
    all.add(controller_.scripts().commands().subscribe(each));
    return all.combined();
}

} // namespace velto
