#include "Platform/Linux/DismissingAlerts.hpp"

namespace velto {

void DismissingAlerts::runModal(const AlertRequest&, std::function<void(int)> answer) {
    if (answer) {
        mainThread_.post([answer = std::move(answer)] { answer(-1); });
    }
}

} // namespace velto
