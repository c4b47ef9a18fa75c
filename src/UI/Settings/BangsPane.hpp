#pragma once
// The "Bangs" tab of the settings: the engine of the fallback web search, and the bangs edited in place
// with their warnings and the explanation of the placeholders. Draws what its model says and redraws on
// every change of the engine or the list, whoever made it. Main thread only; owned by its parent.

#include "Settings/BangsPaneModel.hpp"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace velto {

class ListRows;
class WarningLines;

class BangsPane final : public QWidget {
public:
    explicit BangsPane(VeltoController& controller, QWidget* parent = nullptr);
    BangsPane(std::unique_ptr<BangsPaneModel> model, QWidget* parent = nullptr);
    ~BangsPane() override;

    QComboBox* enginePicker() const { return engine_; }
    ListRows* rows() const { return rows_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* restoreButton() const { return restore_; }
    WarningLines* warnings() const { return warnings_; }

private:
    void render();

    std::unique_ptr<BangsPaneModel> model_;
    QComboBox* engine_ = nullptr;
    ListRows* rows_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* restore_ = nullptr;
    WarningLines* warnings_ = nullptr;
    Subscription subscription_; // ends before the model goes
};

} // namespace velto
