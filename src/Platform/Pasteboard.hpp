#pragma once
// The general pasteboard (clipboard). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

namespace velto {

class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Its text, none when it holds none.
    virtual std::optional<std::string> string() const = 0;
    // Clears the pasteboard and writes the text; false when the write failed, and then the pasteboard may
    // still hold what it held before.
    virtual bool setString(const std::string& text) = 0;
    // Grows with every change of the contents.
    virtual std::int64_t changeCount() const = 0;
};

} // namespace velto
