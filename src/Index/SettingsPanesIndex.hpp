#pragma once
// The source of the system settings panes: the settings extensions of the operating system that declare
// they can be opened by a deep link, one item per pane; running an item opens that pane. No folder watching:
// the list changes only when the controller re-indexes.
//
// Main thread only; the folder listing and the bundle reading run on the userInitiated runner. Owned by the
// controller; replies reach it weakly.

#include "Base/PropertyValue.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Index/IndexedItems.hpp"
#include "Index/ItemSource.hpp"
#include "Index/ScanSerializer.hpp"
#include "Model/LaunchItem.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class SettingsPanesIndex final : public ItemSource {
public:
    // What the ids of this source begin with.
    static constexpr std::string_view idPrefix = "pane:";

    struct Pane {
        std::string name;
        std::string identifier; // the settings extension's bundle identifier, also the deep link's target
        // A panel that is an entry of the platform's own opens through it, not by deep link.
        std::optional<std::string> entryPath;
        bool operator==(const Pane&) const = default;
    };

    struct ScanResult {
        std::vector<Pane> panes; // sorted by name
        // False when the extensions folder exists but could not be listed.
        bool succeeded = true;
    };

    static constexpr const char* defaultExtensionsDirectory = "/System/Library/ExtensionKit/Extensions";
    static constexpr const char* deepLinkPrefix = "x-apple.systempreferences:";
    // The subtitle of a panel of the desktop's own settings application.
    static constexpr const char* desktopSettingsSubtitle = "Settings";

    // The folder is a parameter so that tests can build extensions of their own; the program uses the
    // system's.
    explicit SettingsPanesIndex(std::string extensionsDirectory = defaultExtensionsDirectory);
    ~SettingsPanesIndex();
    SettingsPanesIndex(const SettingsPanesIndex&) = delete;
    SettingsPanesIndex& operator=(const SettingsPanesIndex&) = delete;

    // One scan after every earlier one of this source; completion runs once it has ended.
    void rescan(std::function<void()> completion = {}) override;

    const IndexedItems& items() const override { return items_; }
    // Whether the latest scan could read the extensions folder (a missing folder holds no panes and is no
    // failure); false until a scan has ended.
    bool lastScanSucceeded() const override { return lastScanSucceeded_; }
    std::string_view identifierPrefix() const override { return idPrefix; }

    // Lists the folder and gives its panes, sorted by name. Any thread.
    static ScanResult scanSynchronously(const std::string& extensionsDirectory);
    // The pane's name: a fixed name for the panes whose bundles name them poorly, else the first name string
    // of the localized, then the plain information dictionary, else the bundle's file name.
    static std::string name(const PropertyDictionary* localizedInfo, const PropertyDictionary& info,
                            const std::string& bundlePath, const std::string& identifier);
    static LaunchItem item(const Pane& pane);
    static const std::map<std::string, std::string>& nameOverrides();

private:
    // Tests seed the list without a scan.
    friend struct ItemSourceTesting;
    void performScan(ScanSerializer::Done done);

    std::string extensionsDirectory_;
    IndexedItems items_;
    ScanSerializer scans_;
    bool lastScanSucceeded_ = false;
    SequenceChecker sequence_;
    WeakPtrFactory<SettingsPanesIndex> weakFactory_{this};
};

} // namespace velto
