#include "UI/EmptyLauncherView.hpp"

#include "Launcher/LauncherMetrics.hpp"
#include "UI/BoundSubscription.hpp"
#include "UI/PanelSurface.hpp"

#include <QVBoxLayout>

#include <cmath>

namespace velto {

EmptyLauncherView::EmptyLauncherView(VeltoSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings), surface_(new PanelSurface(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface_);
    BoundSubscription::bind(this, settings.fontSize.subscribe([this](const double&) { applySettings(); }));
    BoundSubscription::bind(this, settings.usesGlass.subscribe([this](const bool&) { applySettings(); }));
    applySettings();
}

void EmptyLauncherView::applySettings() {
    LauncherMetrics metrics(settings_.fontSize());
    setFixedSize(int(std::lround(metrics.width())), int(std::lround(metrics.searchRowHeight())));
    surface_->setAppearance(metrics.cornerRadius(), settings_.usesGlass());
}

} // namespace velto
