#pragma once
// The row of running-application icons: above the launcher, and the whole of the Command-Tab overlay.
// Each of the first nine icons but the current application's carries its number in a round badge; the
// application the user came from is dimmed. A row wider than the strip scrolls sideways, and a change of
// the highlight brings the highlighted icon to the middle. It draws what its builder gives it and keeps
// nothing else; a click calls `onSelect`. Takes no keyboard focus. Main thread only.

#include "Launcher/SwitcherStripLayout.hpp"
#include "Platform/Workspace.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace velto {

class IconCache;
class PanelSurface;

class SwitcherStrip final : public QWidget {
public:
    struct State {
        std::vector<RunningApp> apps;
        RunningApp current;
        std::optional<int> highlighted;
        double iconSide = 26;
        double width = 560;
        bool showsBackground = true;
        bool usesGlass = true;
        double baseCornerRadius = 0;
    };

    explicit SwitcherStrip(IconCache& icons, QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return state_; }
    std::function<void(const RunningApp&)> onSelect;

    bool isScrolling() const;
    double scrollOffset() const { return offset_; }
    // The padded square of an icon, in the strip's coordinates.
    QRectF iconRect(int index) const;
    // The badge's circle of an icon; empty when it has no badge.
    QRectF badgeRect(int index) const;
    std::optional<int> badgeNumber(int index) const;
    PanelSurface* surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    SwitcherStripLayout layout() const;
    // The row's rectangle: centred when it fits, the whole strip when it scrolls.
    QRectF rowRect() const;

    IconCache& icons_;
    PanelSurface* surface_;
    State state_;
    double offset_ = 0;
};

} // namespace velto
