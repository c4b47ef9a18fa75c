#pragma once
// Puts items in a scanned source's list as a scan would, for the tests and benchmarks of what reads the
// list. Nothing in the program itself uses it.

#include "Index/ItemSource.hpp"
#include "Model/LaunchItem.hpp"
#include "Search/SearchEngine.hpp"

#include <vector>

namespace velto {

struct ItemSourceTesting {
    template <class Source> static void setItems(Source& source, std::vector<LaunchItem> items) {
        source.items_.set(std::move(items));
    }
    // As a scan delivers them: with their prepared form.
    template <class Source>
    static void setItems(Source& source, std::vector<LaunchItem> items,
                         SearchEngine::PreparedCatalogue prepared) {
        source.items_.set(std::move(items), std::move(prepared));
    }
    // The script commands behind the scripts source's items.
    template <class Source, class Commands> static void setCommands(Source& source, Commands commands) {
        source.commands_.set(std::move(commands));
    }
};

} // namespace velto
