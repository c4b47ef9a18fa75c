#pragma once
// The source of installed applications: the application bundles found in the search folders (and always
// Finder, and whatever the platform presents as applications besides bundles), each turned into an item of
// kind application. It watches each search folder and the platform's own application folders and scans
// again 1.5 s after the last change. It holds no
// settings: the controller hands it the search folders on every re-index and starts its scans.
//
// Main thread only; the folder walk and the bundle reading run on the userInitiated runner. Owned by the
// controller; replies, watchers and the debounce reach it weakly, so it may go while they are pending.

#include "Base/Observable.hpp"
#include "Base/PropertyValue.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Index/Debouncer.hpp"
#include "Index/IndexedItems.hpp"
#include "Index/ItemSource.hpp"
#include "Index/ScanSerializer.hpp"
#include "Model/LaunchItem.hpp"
#include "Platform/Bundles.hpp"
#include "Platform/DirectoryWatcher.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velto {

class AppIndexer final : public ItemSource {
public:
    // What the ids of this source begin with.
    static constexpr std::string_view idPrefix = "app:";

    // One application found by a scan.
    struct Discovered {
        std::string path; // the bundle as the folder listing gave it, not standardized
        std::string name;
        std::optional<std::string> bundleIdentifier;
        bool operator==(const Discovered&) const = default;
    };

    struct ScanResult {
        std::vector<Discovered> applications; // sorted by name
        // False when a search folder that exists could not be listed: what it holds is missing from the
        // list, so the list must not be taken as all there is.
        bool succeeded = true;
    };

    static constexpr const char* finderPath = "/System/Library/CoreServices/Finder.app";
    static constexpr Nanoseconds debounceDelay = seconds(1.5);
    // Bundles at most this many components below a search folder are found.
    static constexpr int startDepth = 2;
    static constexpr int maximumDepth = 3;

    AppIndexer();
    ~AppIndexer();
    AppIndexer(const AppIndexer&) = delete;
    AppIndexer& operator=(const AppIndexer&) = delete;

    // Takes the folders to scan and watch (folder paths, in order). When the list differs from the current
    // one, it is stored and the watchers are replaced; otherwise nothing happens. It never scans.
    void configure(const std::vector<std::string>& directories);
    // One full scan after every earlier one of this indexer; completion runs once this scan has ended. It
    // never calls onIndexChanged: whoever asks for the scan refreshes afterwards.
    void rescan(std::function<void()> completion = {}) override;

    const IndexedItems& items() const override { return items_; }
    const Observable<bool>& isScanning() const { return isScanning_; }
    // Whether the latest scan could list every search folder that exists; false until a scan has ended.
    bool lastScanSucceeded() const override { return lastScanSucceeded_; }
    std::string_view identifierPrefix() const override { return idPrefix; }
    const std::vector<std::string>& directories() const { return directories_; }

    // Told after every rescan that a folder change started.
    std::function<void()> onIndexChanged;

    // --- The scan's steps, usable without an instance (any thread) ---------------------------------
    // Lists the folders, then Finder, then the platform's other applications; sorted by name.
    static ScanResult scanSynchronously(const std::vector<std::string>& directories);
    // What a scan made of each bundle whose information dictionary has a stamp, by the path as listed: the
    // next scan reads again only the bundles whose stamp changed.
    struct Remembered {
        Bundles::Stamp stamp;
        std::optional<Discovered> discovered;
    };
    using Memory = std::unordered_map<std::string, Remembered>;
    // Reads one bundle; none when it is no bundle or is no application to list.
    static std::optional<Discovered> describe(const std::string& path);
    // A Boolean-like value of an information dictionary.
    static bool truthy(const PropertyValue* value);
    // The row's second line: the folder holding the bundle, home written as "~".
    static std::string displayPath(const std::string& bundlePath);
    // The identifier, its last part, and the initials of a name of several words.
    static std::vector<std::string> keywords(const std::string& name,
                                             const std::optional<std::string>& bundleIdentifier);
    static LaunchItem item(const Discovered& application);
    // The id, title and keywords of the item (pure: made on the scan's runner), and the rest of it (on the
    // main thread).
    static LaunchItem rankedFields(const Discovered& application);
    static void complete(LaunchItem& item, const Discovered& application);
    // A scan's result with its items' ranked fields and their prepared form, in the result's order.
    struct Delivery {
        ScanResult result;
        std::vector<LaunchItem> items;
        SearchEngine::PreparedCatalogue prepared;
        Memory memory;
    };

private:
    // Tests seed the list without a scan.
    friend struct ItemSourceTesting;
    void installWatchers();
    void scheduleRescan();
    void performScan(ScanSerializer::Done done);

    IndexedItems items_;
    Observable<bool> isScanning_{false};
    std::vector<std::unique_ptr<DirectoryWatch>> watchers_;
    std::vector<std::string> directories_;
    Debouncer debounce_{debounceDelay};
    ScanSerializer scans_;
    bool lastScanSucceeded_ = false;
    Memory memory_; // handed to each scan and back, so only the one scan running holds it
    SequenceChecker sequence_;
    WeakPtrFactory<AppIndexer> weakFactory_{this};
};

} // namespace velto
