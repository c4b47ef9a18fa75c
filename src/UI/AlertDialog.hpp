#pragma once
// The alert as a desktop dialog: the request's title as the main text, its message below, its buttons in
// order with the first as the default (Return) and "Cancel" answering Escape. It is application-modal but
// opened without a nested event loop: present returns at once and the answer comes through the callback
// when the dialog closes, with the index of the button chosen, or -1 when it was closed otherwise. Main
// thread only; the dialog deletes itself when closed.

#include "Platform/Alerts.hpp"

#include <functional>

class QMessageBox;

namespace velto {

class AlertDialog {
public:
    // Shows the dialog and answers later; the dialog is returned for tests, which may drive it.
    static QMessageBox* present(const AlertRequest& request, std::function<void(int)> answer);
};

} // namespace velto
