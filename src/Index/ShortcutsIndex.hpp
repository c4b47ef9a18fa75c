#pragma once
// The source of the user's Shortcuts: the Shortcuts tool lists them with their identifiers, one item per
// listed shortcut, and running an item runs that shortcut through the same tool. There is no folder
// watching: the list changes only when the controller re-indexes.
//
// Main thread only; the tool runs on the shell runner. Owned by the controller; replies reach it weakly.

#include "Base/Executor.hpp"
#include "Base/Observable.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Index/IndexedItems.hpp"
#include "Index/ItemSource.hpp"
#include "Index/ScanSerializer.hpp"
#include "Model/LaunchItem.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class ShortcutsIndex final : public ItemSource {
public:
    // What the ids of this source begin with.
    static constexpr std::string_view idPrefix = "shortcut:";

    // One line of the listing.
    struct Entry {
        std::string name;
        std::optional<std::string> identifier; // exactly as printed
        // What names the shortcut to the tool and forms its item's id.
        const std::string& key() const { return identifier ? *identifier : name; }
        bool operator==(const Entry&) const = default;
    };

    static constexpr const char* toolPath = "/usr/bin/shortcuts";
    // A listing takes well under a second; ten leave room for the tool's first start after login, when it
    // has to bring up the service that holds the shortcuts. A listing that hangs longer is cut off and
    // counts as failed, so it cannot hold back the re-index or the later listings waiting behind it.
    static constexpr Nanoseconds listingTimeout = seconds(10);

    ShortcutsIndex();
    ~ShortcutsIndex();
    ShortcutsIndex(const ShortcutsIndex&) = delete;
    ShortcutsIndex& operator=(const ShortcutsIndex&) = delete;

    // One listing after every earlier one of this source; completion runs once it has ended.
    void rescan(std::function<void()> completion = {}) override;

    const IndexedItems& items() const override { return items_; }
    const Observable<bool>& isScanning() const { return isScanning_; }
    // Whether the latest listing ended with status 0; false until one has ended (the tool missing, failing,
    // or cut off by the time-out all count as failures).
    bool lastScanSucceeded() const override { return lastScanSucceeded_; }
    std::string_view identifierPrefix() const override { return idPrefix; }

    // The entries of the tool's output, in line order.
    static std::vector<Entry> parse(std::string_view output);
    static LaunchItem item(const Entry& entry);

private:
    // Tests seed the list without a scan.
    friend struct ItemSourceTesting;
    void performScan(ScanSerializer::Done done);

    IndexedItems items_;
    Observable<bool> isScanning_{false};
    ScanSerializer scans_;
    bool lastScanSucceeded_ = false;
    SequenceChecker sequence_;
    WeakPtrFactory<ShortcutsIndex> weakFactory_{this};
};

} // namespace velto
