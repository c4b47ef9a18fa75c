#pragma once
// The keyboard system's own key mappings, the ones that outlive the program: a key pressed, turned into
// another before any application sees it. Keys are named by their keyboard usage (usage page shifted left
// 32 bits, plus the usage), whatever the system calls them. Main thread; owned by the platform.

#include <cstdint>
#include <optional>
#include <vector>

namespace velto {

namespace KeyUsage {
inline constexpr std::int64_t capsLock = 0x700000039;
inline constexpr std::int64_t f18 = 0x70000006D;
} // namespace KeyUsage

struct KeyMapping {
    std::int64_t source = 0;
    std::int64_t destination = 0;
    bool operator==(const KeyMapping&) const = default;
};

class KeyRemapping {
public:
    virtual ~KeyRemapping() = default;
    // The mappings in force, in the system's order; none when they cannot be read.
    virtual std::optional<std::vector<KeyMapping>> mappings() = 0;
    // Puts these in force in place of the current ones; false when the system refused. A system that holds
    // mappings for some keys only changes those keys.
    virtual bool setMappings(const std::vector<KeyMapping>& mappings) = 0;
};

} // namespace velto
