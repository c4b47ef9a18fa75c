#pragma once
// The set-up window's content: the header, the Accessibility and Input Monitoring steps, the test of the
// trigger, the call-out for a listener that is refused or switched off, the reset note and the footer. It
// draws what its model decides and forwards the clicks; the model follows the listener while the view
// exists. Main thread only.

#include "Hotkey/PermissionsSetupModel.hpp"

#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QLabel;
class QVBoxLayout;

namespace velto {

class PermissionsSetupView final : public QWidget {
public:
    PermissionsSetupView(HotkeyManager& hotkey, VeltoSettings& settings, QWidget* parent = nullptr);
    ~PermissionsSetupView() override;

    PermissionsSetupModel& model() { return *model_; }
    // The closing button: "Done" or "Not Now".
    QPushButton* closeButton() const { return closeButton_; }
    // Called by the closing button.
    std::function<void()> onClose;

private:
    void rebuild();
    QWidget* stepRow(const PermissionsSetupModel::Step& step);
    QWidget* testRow(const PermissionsSetupModel::Content& content);
    QWidget* callout(const PermissionsSetupModel::Callout& callout);
    QWidget* footer(const PermissionsSetupModel::Content& content);

    std::unique_ptr<PermissionsSetupModel> model_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace velto
