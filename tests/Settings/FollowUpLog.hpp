#pragma once
// Stands in for the controller's follow-ups and writes down which ran, in order.

#include "Settings/PaneFollowUp.hpp"

#include <string>
#include <vector>

namespace velto {

struct FollowUpLog {
    std::vector<std::string> calls;

    PaneFollowUp followUp() {
        return {[this] { calls.push_back("applySettings"); }, [this] { calls.push_back("refresh"); }};
    }
};

} // namespace velto
