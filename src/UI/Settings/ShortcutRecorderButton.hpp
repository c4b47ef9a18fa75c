#pragma once
// The shortcut recorder's row: the record button with the combination (or "Press keys…"), "Clear" where
// allowed, and the hint while recording. It records only presses aimed at its own window and stops when that
// window loses the focus, when the row is hidden and when it is destroyed. Main thread only.

#include "Settings/ShortcutRecorderModel.hpp"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace velto {

class ShortcutRecorderButton final : public QWidget {
public:
    ShortcutRecorderButton(ShortcutRecorderModel::Read read, ShortcutRecorderModel::Write write,
                           bool allowsClearing, QWidget* parent = nullptr);
    ~ShortcutRecorderButton() override;

    ShortcutRecorderModel& model() { return *model_; }
    QPushButton* recordButton() const { return record_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* hintLabel() const { return hint_; }
    // Shows the combination as it now stands (after the owner's setting changed).
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();

    std::unique_ptr<ShortcutRecorderModel> model_;
    Subscription changed_;
    QPushButton* record_;
    QPushButton* clear_;
    QLabel* hint_;
    QPointer<QWidget> watchedWindow_;
};

} // namespace velto
