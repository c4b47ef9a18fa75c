#pragma once
// The source of the user's own scripts: every non-empty executable file in the scripts folder (one level,
// hidden names left out) is a command, described by its header, and becomes one item of kind script. The
// folder is watched, and scanned again one second after the last change. Choosing a script's row runs it,
// or, when it needs an argument and has a keyword to type it after, asks the controller to prompt for it.
//
// Main thread only; the folder listing and the header reads run on the userInitiated runner, the scripts
// themselves on the scripts runner. Owned by the controller for the life of the process; replies, the
// watcher, the debounce and the items' actions reach it weakly.

#include "Base/Observable.hpp"
#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Index/Debouncer.hpp"
#include "Index/IndexedItems.hpp"
#include "Index/ItemSource.hpp"
#include "Index/ScanSerializer.hpp"
#include "Model/LaunchItem.hpp"
#include "Model/ScriptCommand.hpp"
#include "Platform/DirectoryWatcher.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class ScriptsIndex final : public ItemSource {
public:
    // What the ids of this source begin with.
    static constexpr std::string_view idPrefix = "script:";

    struct ScanResult {
        std::vector<ScriptCommand> commands; // sorted by name
        // False when the folder could not be listed: the empty list then says nothing about what it holds.
        bool succeeded = true;
    };

    static constexpr Nanoseconds debounceDelay = seconds(1);
    // The header is read from this much of the start of each file.
    static constexpr std::size_t headerBytes = 4096;

    ScriptsIndex();
    ~ScriptsIndex();
    ScriptsIndex(const ScriptsIndex&) = delete;
    ScriptsIndex& operator=(const ScriptsIndex&) = delete;

    // The scripts folder: Velto/Scripts in the user's application-support folder. Created by every scan.
    static std::string directory();

    // One full scan after every earlier one of this index, then the folder watch when there is none yet;
    // completion runs once this scan has ended. It never calls onIndexChanged: whoever asks for the scan
    // refreshes afterwards.
    void rescan(std::function<void()> completion = {}) override;

    // Told of a change when any field of any command changed.
    const Observable<std::vector<ScriptCommand>>& commands() const { return commands_; }
    // One item per command, in the same order; its subscribers hear only of changed ids.
    const IndexedItems& items() const override { return items_; }
    const Observable<bool>& isScanning() const { return isScanning_; }
    // Whether the latest scan could list the folder; false until a scan has ended. A failed listing leaves
    // no items, which must not be taken to mean that the user has no scripts (the usage store keeps their
    // learned picks then).
    bool lastScanSucceeded() const override { return lastScanSucceeded_; }
    std::string_view identifierPrefix() const override { return idPrefix; }
    bool isWatching() const { return watch_ != nullptr; }

    // Told after a rescan that a folder change started.
    std::function<void()> onIndexChanged;
    // Told, instead of running, about a script whose argument is required and that has a keyword.
    std::function<void(const ScriptCommand&)> onNeedsArgument;

    // --- The scan's steps, usable without an instance (any thread) -------------------------------------
    // Creates the folder, lists it and reads the header of every script in it; sorted by name in the
    // user's locale, names that compare equal in listing order.
    static ScanResult scanSynchronously(const std::string& folder, const std::string& locale);
    // The item of a command; running it reaches the index through index (it does nothing once that is gone).
    static LaunchItem item(const ScriptCommand& command, WeakPtr<ScriptsIndex> index);

private:
    // Tests seed the list without a scan.
    friend struct ItemSourceTesting;
    void performScan(ScanSerializer::Done done);
    void installWatcherIfNeeded();
    void scheduleRescan();

    Observable<std::vector<ScriptCommand>> commands_;
    IndexedItems items_;
    Observable<bool> isScanning_{false};
    bool lastScanSucceeded_ = false;
    std::unique_ptr<DirectoryWatch> watch_;
    Debouncer debounce_{debounceDelay};
    ScanSerializer scans_;
    SequenceChecker sequence_;
    WeakPtrFactory<ScriptsIndex> weakFactory_{this};
};

} // namespace velto
