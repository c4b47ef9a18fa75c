#include "Platform/Linux/UnavailableEventTap.hpp"

namespace velto {

std::unique_ptr<EventTapHandle> UnavailableEventTap::create(std::function<TapDecision(const TapEvent&)>,
                                                            std::string* failureReason) {
    if (failureReason) {
        *failureReason = refusal;
    }
    return nullptr;
}

} // namespace velto
