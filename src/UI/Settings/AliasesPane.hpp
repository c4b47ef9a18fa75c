#pragma once
// The "Aliases" tab of the settings: the URL aliases edited in place with their warnings. Draws what its
// model says and redraws on every change of the list, whoever made it. Needs the settings alone. Main
// thread only; owned by its parent.

#include "Settings/AliasesPaneModel.hpp"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace velto {

class ListRows;
class WarningLines;

class AliasesPane final : public QWidget {
public:
    explicit AliasesPane(VeltoSettings& settings, QWidget* parent = nullptr);
    ~AliasesPane() override;

    ListRows* rows() const { return rows_; }
    QPushButton* addButton() const { return add_; }
    WarningLines* warnings() const { return warnings_; }

private:
    void render();

    std::unique_ptr<AliasesPaneModel> model_;
    ListRows* rows_ = nullptr;
    QPushButton* add_ = nullptr;
    WarningLines* warnings_ = nullptr;
    Subscription subscription_; // ends before the model goes
};

} // namespace velto
