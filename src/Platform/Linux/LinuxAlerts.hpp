#pragma once
// Alerts shown by a presenter the views install (a real dialog); until one is installed, or in a process
// without windows, every alert answers dismissed (-1). Either way the answer comes on the main thread after
// the call has returned, never from a nested event loop. Main thread only; owned by the platform.

#include "Platform/Alerts.hpp"
#include "Platform/Linux/DismissingAlerts.hpp"

#include <functional>
#include <utility>

namespace velto {

class LinuxAlerts final : public Alerts {
public:
    using Presenter = std::function<void(const AlertRequest&, std::function<void(int)>)>;

    explicit LinuxAlerts(Executor& mainThread) : dismissing_(mainThread) {}
    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    void runModal(const AlertRequest& request, std::function<void(int)> answer) override {
        if (presenter_) {
            presenter_(request, std::move(answer));
        } else {
            dismissing_.runModal(request, std::move(answer));
        }
    }

private:
    DismissingAlerts dismissing_;
    Presenter presenter_;
};

} // namespace velto
