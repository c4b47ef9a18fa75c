#pragma once
// The system-wide key mapping that makes Caps Lock send F18 (the Hyper key). The mapping lives in the
// keyboard system, outlives the program and sits beside other tools' mappings, which are kept. It is read
// and written with the key-mapping tool; where the tool is missing or its reading fails, nothing is written,
// so other tools' mappings are never replaced by a guess. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto::HyperKey {

struct Mapping {
    std::int64_t source = 0;
    std::int64_t destination = 0;
    bool operator==(const Mapping&) const = default;
};

inline constexpr std::int64_t capsLock = 0x700000039;
inline constexpr std::int64_t f18 = 0x70000006D;
inline constexpr const char* tool = "/usr/bin/hidutil";

enum class EnableResult {
    installed,      // this call put Caps Lock to F18 in place
    alreadyInPlace, // it was there already; nothing written
    unreadable,     // the current mappings could not be read; nothing written
};

// Installs Caps Lock to F18 beside the other mappings unless it is in place already.
void enable(std::function<void(EnableResult)> completion);
enum class RemoveResult {
    removed,    // the mappings were written without Caps Lock
    unreadable, // the current mappings could not be read; nothing written
};

// Writes the current mappings without any whose source is Caps Lock.
void remove(std::function<void(RemoveResult)> completion);
// Whether Caps Lock to F18 is in force.
void isActive(std::function<void(bool)> completion);
// remove() with both tool runs on the calling thread, each bounded by the quit time-out.
void removeSynchronously();

// The mappings in the tool's listing, in the order completed; an unreadable listing gives none.
std::vector<Mapping> parse(const std::string& output);
std::optional<std::int64_t> number(const std::string& line, const std::string& key);
std::vector<Mapping> deduplicated(const std::vector<Mapping>& mappings);
std::string payload(const std::vector<Mapping>& mappings);

} // namespace velto::HyperKey
