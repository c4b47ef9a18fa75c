#pragma once
// The stand-in alerts. Main thread; owned by the platform.

#include "Base/Executor.hpp"
#include "Platform/Alerts.hpp"

#include <functional>

namespace velto {

// Answers every alert as dismissed (-1), asynchronously like a real one, until the views give a dialog.
class DismissingAlerts final : public Alerts {
public:
    explicit DismissingAlerts(Executor& mainThread) : mainThread_(mainThread) {}
    void runModal(const AlertRequest& request, std::function<void(int)> answer) override;

private:
    Executor& mainThread_;
};

} // namespace velto
