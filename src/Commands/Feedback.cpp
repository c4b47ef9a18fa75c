#include "Commands/Feedback.hpp"

#include "Platform/Platform.hpp"

namespace velto::Feedback {

void confirm(const std::string& title, const std::string& message, const std::string& confirmTitle,
             std::function<void(bool)> answer) {
    AlertRequest request;
    request.title = title;
    request.message = message;
    request.style = AlertStyle::warning;
    request.buttons = {confirmTitle, cancelTitle};
    platform().application().activate();
    platform().alerts().runModal(request, [answer = std::move(answer)](int button) {
        if (answer) {
            answer(button == 0);
        }
    });
}

} // namespace velto::Feedback
