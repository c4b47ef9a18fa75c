#pragma once
// The catalogue as the ranking reads it: items in catalogue order, kept in several lists (a source's own
// list, the items made for a section) and read where they are, so a change in one list copies nothing. Holds
// no items: the lists must outlive it and stay unchanged while it is used. Cheap to make per call.

#include "Model/LaunchItem.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace velto::SearchEngine {

class CatalogueView {
public:
    CatalogueView() = default;
    // One list: what every caller with a catalogue of its own passes.
    CatalogueView(const std::vector<LaunchItem>& items) { append(items); } // NOLINT: meant to convert

    // These items after those already in view.
    void append(std::span<const LaunchItem> items) {
        if (items.empty()) {
            return;
        }
        parts_.push_back(items);
        starts_.push_back(size_);
        size_ += items.size();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const LaunchItem& operator[](std::size_t index) const {
        const auto part = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), index) -
                                                   starts_.begin()) -
                          1;
        return parts_[part][index - starts_[part]];
    }
    const LaunchItem& front() const { return parts_.front().front(); }
    const LaunchItem& back() const { return parts_.back().back(); }
    // The lists in order, none of them empty.
    const std::vector<std::span<const LaunchItem>>& parts() const { return parts_; }

private:
    std::vector<std::span<const LaunchItem>> parts_;
    std::vector<std::size_t> starts_; // the catalogue index of each list's first item
    std::size_t size_ = 0;
};

} // namespace velto::SearchEngine
