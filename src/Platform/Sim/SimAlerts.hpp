#pragma once
// The simulated alerts. Test thread only.

#include "Platform/Alerts.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace velto {

// Alerts wait for the test's answer, unless an automatic answer is set.
class SimAlerts final : public Alerts {
public:
    void runModal(const AlertRequest& request, std::function<void(int)> answer) override;
    // Answers the oldest open alert; false when none is open.
    bool answer(int buttonIndex);
    std::optional<int> automaticAnswer;
    std::vector<AlertRequest> shown;
    std::size_t openCount() const { return pending_.size(); }

private:
    std::deque<std::function<void(int)>> pending_;
};

} // namespace velto
