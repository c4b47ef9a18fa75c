#pragma once
// The system-wide key mapping that makes Caps Lock send F18 (the Hyper key). The mapping lives in the
// keyboard system, outlives the program and sits beside other mappings, which are kept. Where the current
// mappings cannot be read, nothing is written, so other mappings are never replaced by a guess. Main thread.

#include "Platform/KeyRemapping.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace velto::HyperKey {

using Mapping = KeyMapping;

inline constexpr std::int64_t capsLock = KeyUsage::capsLock;
inline constexpr std::int64_t f18 = KeyUsage::f18;

enum class EnableResult {
    installed,      // this call put Caps Lock to F18 in place
    alreadyInPlace, // it was there already; nothing written
    unreadable,     // the current mappings could not be read or changed; nothing changed
};

// Installs Caps Lock to F18 beside the other mappings unless it is in place already.
void enable(std::function<void(EnableResult)> completion);
enum class RemoveResult {
    removed,    // the mappings were written without Caps Lock
    unreadable, // the current mappings could not be read or changed; nothing changed
};

// Writes the current mappings without any whose source is Caps Lock.
void remove(std::function<void(RemoveResult)> completion);
// Whether Caps Lock to F18 is in force.
void isActive(std::function<void(bool)> completion);
// remove() at once, on the calling thread: used while the program ends.
void removeSynchronously();

// The first mapping of each source, in order.
std::vector<Mapping> deduplicated(const std::vector<Mapping>& mappings);

} // namespace velto::HyperKey
