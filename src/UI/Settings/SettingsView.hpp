#pragma once
// The settings window's content: the five panes as tabs, General, Appearance, Sources, Bangs and Aliases,
// each tab with its label and symbol, 520 points wide and at least 560 high. Each tab's pane comes from the
// factory registered for it (SettingsWindow::setPaneFactory); a tab without one stays empty. Main thread
// only.

#include <QTabWidget>

#include <array>
#include <functional>

namespace velto {

class VeltoController;

class SettingsView final : public QTabWidget {
public:
    enum class Tab { general, appearance, sources, bangs, aliases };
    struct TabInfo {
        Tab tab;
        const char* label;
        const char* symbol;
    };
    static constexpr std::array<TabInfo, 5> tabs{{
        {Tab::general, "General", "gearshape"},
        {Tab::appearance, "Appearance", "paintpalette"},
        {Tab::sources, "Sources", "square.stack.3d.up"},
        {Tab::bangs, "Bangs", "exclamationmark.circle"},
        {Tab::aliases, "Aliases", "link"},
    }};
    static constexpr int contentWidth = 520;
    static constexpr int contentMinimumHeight = 560;

    using PaneFactory = std::function<QWidget*(VeltoController& controller)>;

    SettingsView(VeltoController& controller, const std::array<PaneFactory, 5>& factories,
                 QWidget* parent = nullptr);

    // The pane shown on a tab (a placeholder where no factory made one).
    QWidget* pane(Tab tab) const;
    // Puts a pane on a tab in place of what it shows now.
    void setPane(Tab tab, QWidget* pane);
    void showTab(Tab tab) { setCurrentIndex(int(tab)); }
};

} // namespace velto
