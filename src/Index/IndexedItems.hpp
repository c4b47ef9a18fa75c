#pragma once
// The observable item list of a source. Every new list is stored (its titles, subtitles and actions may
// have changed), but subscribers are told only when the ids differ from the old list's, in length or in
// order: a rescan that finds the same things wakes nobody. Main thread only.

#include "Base/Observable.hpp"
#include "Model/LaunchItem.hpp"
#include "Search/SearchEngine.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace velto {

class IndexedItems final {
public:
    IndexedItems() = default;
    IndexedItems(const IndexedItems&) = delete;
    IndexedItems& operator=(const IndexedItems&) = delete;

    const std::vector<LaunchItem>& get() const { return items_; }
    const std::vector<LaunchItem>& operator()() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Goes up by one at every store, whether or not the ids changed: a reader that keeps something made
    // from the items (a prepared form) tells by it that they were replaced.
    std::uint64_t generation() const { return generation_; }

    // The ranking's prepared form of the items, when the source made one as it built them (off the main
    // thread); empty otherwise.
    const SearchEngine::PreparedCatalogue& prepared() const { return prepared_; }

    // Stores the list with its prepared form (made from these items or items of the same ids, titles and
    // keywords, in order); answers whether the ids changed.
    bool set(std::vector<LaunchItem> items, SearchEngine::PreparedCatalogue prepared) {
        prepared_ = items.size() == prepared.size() ? std::move(prepared) : SearchEngine::PreparedCatalogue();
        return store(std::move(items));
    }

    // Stores the list; answers whether the ids changed (and subscribers were told).
    bool set(std::vector<LaunchItem> items) {
        prepared_ = {};
        return store(std::move(items));
    }

    // Subscribing changes nothing the readers see, so it is open to whoever holds the list read-only.
    [[nodiscard]] Subscription subscribe(std::function<void(const std::vector<LaunchItem>&)> handler) const {
        return changed_.connect(std::move(handler));
    }

private:
    bool store(std::vector<LaunchItem> items) {
        // LaunchItem equality is by id alone, so this compares the id sequences.
        bool changed = items != items_;
        items_ = std::move(items);
        ++generation_;
        if (changed) {
            changed_.emit(items_);
        }
        return changed;
    }

    std::vector<LaunchItem> items_;
    SearchEngine::PreparedCatalogue prepared_;
    std::uint64_t generation_ = 0;
    mutable Signal<std::vector<LaunchItem>> changed_;
};

} // namespace velto
