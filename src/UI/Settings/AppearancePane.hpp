#pragma once
// The "Appearance" tab of the settings window, drawn from its view model, with the live sample of a search
// row and a result row at the chosen font size. Controls write through the model at once; a setting changed
// elsewhere (the launcher dragged, the size set by another control) redraws them with their signals blocked.
// Main thread only.

#include "Settings/AppearanceSettingsModel.hpp"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace velto {

class TwoLineToggle;

// One search row and one result row as the launcher draws them at a size; its texts are fixed.
class FontSample final : public QWidget {
public:
    explicit FontSample(QWidget* parent = nullptr);
    void setMetrics(const LauncherMetrics& metrics);
    const LauncherMetrics& metrics() const { return metrics_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LauncherMetrics metrics_;
};

class AppearancePane final : public QWidget {
public:
    explicit AppearancePane(VeltoController& controller, QWidget* parent = nullptr);
    ~AppearancePane() override;

    AppearanceSettingsModel& model() { return *model_; }
    QCheckBox* glassToggle() const;
    QCheckBox* compactToggle() const;
    QSlider* fontSizeSlider() const { return fontSize_; }
    QLabel* fontSizeLabel() const { return fontSizeLabel_; }
    QPushButton* fontResetButton() const { return fontReset_; }
    FontSample* sample() const { return sample_; }
    QLabel* resultsLabel() const { return resultsLabel_; }
    QToolButton* moreResultsButton() const { return more_; }
    QToolButton* fewerResultsButton() const { return fewer_; }
    QPushButton* positionResetButton() const { return positionReset_; }

private:
    void build();
    void sync();

    std::unique_ptr<AppearanceSettingsModel> model_;
    Subscription changed_;
    TwoLineToggle* glass_ = nullptr;
    TwoLineToggle* compact_ = nullptr;
    QSlider* fontSize_ = nullptr;
    QLabel* fontSizeLabel_ = nullptr;
    FontSample* sample_ = nullptr;
    QPushButton* fontReset_ = nullptr;
    QLabel* resultsLabel_ = nullptr;
    QToolButton* more_ = nullptr;
    QToolButton* fewer_ = nullptr;
    QPushButton* positionReset_ = nullptr;
};

} // namespace velto
