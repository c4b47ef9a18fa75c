#pragma once
// The simulated pasteboard: its text, its change count and every write. Test thread only.

#include "Platform/Pasteboard.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class SimPasteboard final : public Pasteboard {
public:
    std::optional<std::string> string() const override { return text_; }
    bool setString(const std::string& text) override;
    std::int64_t changeCount() const override { return changes_; }
    void setText(std::optional<std::string> text);
    // Texts written successfully, in order.
    std::vector<std::string> written;
    // Makes every write fail and change nothing, as a clipboard another client will not give up does.
    bool failsWrites = false;

private:
    std::optional<std::string> text_;
    std::int64_t changes_ = 0;
};

} // namespace velto
