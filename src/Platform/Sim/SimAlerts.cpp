#include "Platform/Sim/SimAlerts.hpp"

namespace velto {

void SimAlerts::runModal(const AlertRequest& request, std::function<void(int)> answerFn) {
    shown.push_back(request);
    if (automaticAnswer) {
        answerFn(*automaticAnswer);
        return;
    }
    pending_.push_back(std::move(answerFn));
}

bool SimAlerts::answer(int buttonIndex) {
    if (pending_.empty()) {
        return false;
    }
    auto fn = std::move(pending_.front());
    pending_.pop_front();
    fn(buttonIndex);
    return true;
}

} // namespace velto
