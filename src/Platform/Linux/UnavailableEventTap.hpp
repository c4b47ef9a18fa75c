#pragma once
// The stand-in event tap: creating one fails with a reason the user can read.
// Main thread; owned by the platform.

#include "Platform/EventTap.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velto {

class UnavailableEventTap final : public EventTap {
public:
    static constexpr const char* refusal = "No event tap is available on this desktop.";
    std::unique_ptr<EventTapHandle> create(std::function<TapDecision(const TapEvent&)>,
                                           std::string* failureReason) override;
    std::uint64_t currentModifierFlags() const override { return 0; }
    void unlockCapsLock() override {}
};

} // namespace velto
