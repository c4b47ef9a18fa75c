#pragma once
// The simulated keyboard layout: the test's keys, or the US layout's. Test thread only.

#include "Platform/KeyboardLayout.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velto {

class SimKeyboardLayout final : public KeyboardLayout {
public:
    std::optional<std::string> characters(std::uint16_t keyCode) const override;
    bool isCapsLockOn() const override { return capsLockOn; }
    std::optional<std::string> keyCapName(std::uint16_t keyCode) const override {
        auto it = capNames.find(keyCode);
        return it == capNames.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::map<std::uint16_t, std::string> keys;     // empty: a US layout's letters and digits
    std::map<std::uint16_t, std::string> capNames; // the names of keys that type nothing
    bool capsLockOn = false;
};

} // namespace velto
