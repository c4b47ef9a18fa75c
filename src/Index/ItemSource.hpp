#pragma once
// A scanned source of launch items (installed applications, Shortcuts, settings panes, scripts): what the
// controller needs of each to list, rescan and prune them the same way. Main thread only.

#include "Index/IndexedItems.hpp"

#include <functional>
#include <string_view>

namespace velto {

// Reaches the sources' lists in tests.
struct ItemSourceTesting;

class ItemSource {
public:
    virtual ~ItemSource() = default;

    // The items of the latest scan; read-only: only the source's scans write them.
    virtual const IndexedItems& items() const = 0;
    // One full scan after every earlier one of this source; completion runs once it has ended. It never
    // calls the source's change callback: whoever asks for the scan refreshes afterwards.
    virtual void rescan(std::function<void()> completion = {}) = 0;
    // Whether the latest scan could read everything it looks at; false until a scan has ended. A source
    // that failed lists nothing it can vouch for, so its learned picks must not be pruned.
    virtual bool lastScanSucceeded() const = 0;
    // What every id of this source begins with ("app:" ...).
    virtual std::string_view identifierPrefix() const = 0;
};

} // namespace velto
