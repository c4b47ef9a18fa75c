#pragma once
// Modal alerts, asked asynchronously: the answer comes back through a callback on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace velto {

enum class AlertStyle { informational, warning, critical };

struct AlertRequest {
    std::string title;   // the message text
    std::string message; // the informative text
    AlertStyle style = AlertStyle::warning;
    // The first button is the default (Return); a button titled "Cancel" answers Escape.
    std::vector<std::string> buttons;
};

class Alerts {
public:
    virtual ~Alerts() = default;
    // Activates the program and shows the alert. answer gets the index of the chosen button, or -1 when the
    // alert was dismissed otherwise.
    virtual void runModal(const AlertRequest& request, std::function<void(int)> answer) = 0;
};

} // namespace velto
