#pragma once
// A switch with a title and a smaller, dimmed description line beneath it. Only the person's click is
// passed on (onToggled); showing a value does not report it back, so a setting shown here is never
// written again by being shown. Main thread only; owned by its parent.

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace velto {

class TwoLineToggle final : public QWidget {
public:
    explicit TwoLineToggle(QWidget* parent = nullptr);
    TwoLineToggle(const QString& title, const QString& description, QWidget* parent = nullptr);

    // Change only what differs.
    void setState(const QString& title, const QString& description, bool isOn);
    void setOn(bool isOn);

    std::function<void(bool)> onToggled;

    QCheckBox* checkBox() const { return box_; }
    QLabel* description() const { return description_; }

private:
    QCheckBox* box_ = nullptr;
    QLabel* description_ = nullptr;
};

} // namespace velto
