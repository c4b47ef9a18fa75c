#pragma once
// The Command-Tab overlay: the strip of running applications drawn from the switcher, with its background,
// highlighting the selection; a click on an icon switches to that application. It redraws whenever the
// switcher's applications, selection or width, or the settings it reads, change. Main thread only.

#include <QWidget>

#include <memory>

namespace velto {

class CommandTabSwitcher;
class IconCache;
class PanelContent;
class SwitcherStrip;

class CommandTabOverlay final : public QWidget {
public:
    explicit CommandTabOverlay(CommandTabSwitcher& switcher, QWidget* parent = nullptr);

    SwitcherStrip* strip() const { return strip_; }

    // The overlay as the content of the switcher's panel.
    static std::shared_ptr<PanelContent> make(CommandTabSwitcher& switcher);

private:
    void refresh();

    CommandTabSwitcher& switcher_;
    IconCache* icons_;
    SwitcherStrip* strip_;
};

} // namespace velto
