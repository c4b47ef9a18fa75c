#pragma once
// The warning lines under a list: one orange line with the warning symbol per text, redrawn only when the
// texts change. Main thread only; owned by its parent.

#include <QWidget>

#include <string>
#include <vector>

class QVBoxLayout;

namespace velto {

class WarningLines final : public QWidget {
public:
    explicit WarningLines(QWidget* parent = nullptr);

    void setTexts(std::vector<std::string> texts);
    const std::vector<std::string>& texts() const { return texts_; }

private:
    QVBoxLayout* layout_ = nullptr;
    std::vector<std::string> texts_;
};

} // namespace velto
