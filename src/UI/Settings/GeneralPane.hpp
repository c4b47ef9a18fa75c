#pragma once
// The "General" tab of the settings window, drawn from its view model: every control writes its setting
// through the model at once, and every change of what the model shows redraws the controls with their
// signals blocked, so a setting shown is never written back. Main thread only.

#include "Settings/GeneralSettingsModel.hpp"

#include <QWidget>

#include <memory>

class QComboBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace velto {

class ShortcutRecorderButton;
class TwoLineToggle;
class WarningLines;

class GeneralPane final : public QWidget {
public:
    GeneralPane(VeltoController& controller, GeneralSettingsModel::Actions actions,
                QWidget* parent = nullptr);
    ~GeneralPane() override;

    GeneralSettingsModel& model() { return *model_; }

    // For the tests: the controls by what they set.
    QComboBox* activationPicker() const { return activation_; }
    ShortcutRecorderButton* shortcutRecorder() const { return shortcut_; }
    ShortcutRecorderButton* pickerRecorder() const { return picker_; }
    QCheckBox* hyperToggle() const;
    QCheckBox* switcherToggle() const;
    QSlider* switcherIconSize() const { return switcherSize_; }
    QCheckBox* commandTabToggle() const;
    QComboBox* positionPicker() const { return position_; }
    QCheckBox* loginToggle() const { return login_; }
    WarningLines* shortcutWarning() const { return shortcutWarning_; }
    QLabel* activationExplanation() const { return activationExplanation_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void sync();
    QWidget* sizeControl(QSlider*& slider, QLabel*& label, void (GeneralSettingsModel::*set)(double));
    QWidget* permissionRow(int index);

    std::unique_ptr<GeneralSettingsModel> model_;
    Subscription changed_;

    QComboBox* activation_ = nullptr;
    QWidget* shortcutRow_ = nullptr;
    ShortcutRecorderButton* shortcut_ = nullptr;
    WarningLines* shortcutWarning_ = nullptr;
    QLabel* activationExplanation_ = nullptr;
    WarningLines* listenerWarning_ = nullptr;
    TwoLineToggle* hyper_ = nullptr;
    WarningLines* hyperWarning_ = nullptr;
    QLabel* hyperFooter_ = nullptr;
    ShortcutRecorderButton* picker_ = nullptr;
    TwoLineToggle* switcher_ = nullptr;
    QWidget* switcherSizeRow_ = nullptr;
    QSlider* switcherSize_ = nullptr;
    QLabel* switcherSizeLabel_ = nullptr;
    TwoLineToggle* background_ = nullptr;
    TwoLineToggle* commandTab_ = nullptr;
    QWidget* commandTabSizeRow_ = nullptr;
    QSlider* commandTabSize_ = nullptr;
    QLabel* commandTabSizeLabel_ = nullptr;
    QWidget* positionRow_ = nullptr;
    QComboBox* position_ = nullptr;
    struct PermissionWidgets {
        QLabel* detail = nullptr;
        QLabel* granted = nullptr;
        QPushButton* grant = nullptr;
    };
    PermissionWidgets permissions_[2];
    QCheckBox* login_ = nullptr;
};

} // namespace velto
