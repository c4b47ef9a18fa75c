#pragma once
// The drag card's content: the program's icon, which drags the program's location into a privacy list, a
// line saying to switch Velto on there, and a close button. Main thread only.

#include "Hotkey/Permissions.hpp"

#include <QWidget>

#include <functional>
#include <memory>

namespace velto {

class PanelContent;

class DragHelperCard final : public QWidget {
public:
    DragHelperCard(Permissions::SettingsPane pane, std::function<void()> onClose, QWidget* parent = nullptr);

    // The card as the content of the drag card's panel.
    static std::shared_ptr<PanelContent> make(Permissions::SettingsPane pane, std::function<void()> onClose);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velto
