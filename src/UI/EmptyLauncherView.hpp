#pragma once
// The launcher's column with nothing in it yet: the panel surface at the launcher's width and the height of
// its search row, following the font-size and glass settings. What the launcher panel hosts until the
// launcher view with its search field and rows takes its place. Main thread only.

#include "Model/VeltoSettings.hpp"

#include <QWidget>

namespace velto {

class PanelSurface;

class EmptyLauncherView final : public QWidget {
public:
    explicit EmptyLauncherView(VeltoSettings& settings, QWidget* parent = nullptr);

    PanelSurface* surface() const { return surface_; }

private:
    void applySettings();

    VeltoSettings& settings_;
    PanelSurface* surface_;
};

} // namespace velto
