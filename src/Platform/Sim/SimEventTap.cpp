#include "Platform/Sim/SimEventTap.hpp"

namespace velto {

class SimEventTap::Handle final : public EventTapHandle {
public:
    Handle(std::shared_ptr<State> state, const SimEventTap& owner)
        : state_(std::move(state)), owner_(owner) {}
    ~Handle() override { state_->installed = false; }
    void setEnabled(bool enabled) override {
        if (enabled && owner_.refusesReenable) {
            return;
        }
        state_->enabled = enabled;
    }
    bool isEnabled() const override { return state_->enabled; }

private:
    std::shared_ptr<State> state_;
    const SimEventTap& owner_;
};

std::unique_ptr<EventTapHandle> SimEventTap::create(std::function<TapDecision(const TapEvent&)> callback,
                                                    std::string* failureReason) {
    ++createCount;
    if (refusal) {
        if (failureReason) {
            *failureReason = *refusal;
        }
        return nullptr;
    }
    state_ = std::make_shared<State>();
    state_->callback = std::move(callback);
    return std::make_unique<Handle>(state_, *this);
}

std::optional<TapDecision> SimEventTap::send(const TapEvent& event) {
    if (!state_ || !state_->installed || !state_->enabled) {
        return std::nullopt;
    }
    auto callback = state_->callback;
    return callback(event);
}

bool SimEventTap::isInstalled() const {
    return state_ && state_->installed;
}
bool SimEventTap::isEnabled() const {
    return isInstalled() && state_->enabled;
}

void SimEventTap::disableByTimeout() {
    disable(TapEventType::tapDisabledByTimeout);
}

void SimEventTap::disableByUserInput() {
    disable(TapEventType::tapDisabledByUserInput);
}

void SimEventTap::disableSilently() {
    if (isInstalled()) {
        state_->enabled = false;
    }
}

void SimEventTap::disable(TapEventType noticeType) {
    if (!isInstalled()) {
        return;
    }
    state_->enabled = false;
    TapEvent notice;
    notice.type = noticeType;
    auto callback = state_->callback;
    callback(notice);
}

} // namespace velto
