#include "UI/CommandTabOverlay.hpp"

#include "Commands/CommandTabSwitcher.hpp"
#include "Launcher/LauncherMetrics.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/Linux/WidgetPanelContent.hpp"
#include "UI/BoundSubscription.hpp"
#include "UI/IconCache.hpp"
#include "UI/SwitcherStrip.hpp"

#include <QVBoxLayout>

namespace velto {

CommandTabOverlay::CommandTabOverlay(CommandTabSwitcher& switcher, QWidget* parent)
    : QWidget(parent), switcher_(switcher), icons_(new IconCache(this)),
      strip_(new SwitcherStrip(*icons_, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(strip_);
    strip_->onSelect = [this](const RunningApp& app) { switcher_.select(app); };
    icons_->onReady = [this](const QString&) { strip_->update(); };

    auto refreshing = [this](const auto&) { refresh(); };
    BoundSubscription::bind(this, switcher.apps().subscribe(refreshing));
    BoundSubscription::bind(this, switcher.current().subscribe(refreshing));
    BoundSubscription::bind(this, switcher.selection().subscribe(refreshing));
    BoundSubscription::bind(this, switcher.maximumWidth().subscribe(refreshing));
    auto& settings = switcher.settings();
    BoundSubscription::bind(this, settings.commandTabIconSize.subscribe(refreshing));
    BoundSubscription::bind(this, settings.usesGlass.subscribe(refreshing));
    BoundSubscription::bind(this, settings.fontSize.subscribe(refreshing));
    refresh();
}

void CommandTabOverlay::refresh() {
    const auto& settings = switcher_.settings();
    SwitcherStrip::State state;
    state.apps = switcher_.apps().get();
    state.current = switcher_.current().get();
    state.highlighted = switcher_.selection().get();
    state.iconSide = settings.commandTabIconSize();
    state.width = switcher_.maximumWidth().get();
    state.showsBackground = true;
    state.usesGlass = settings.usesGlass();
    state.baseCornerRadius = LauncherMetrics(settings.fontSize()).cornerRadius();
    strip_->setState(std::move(state));
    adjustSize();
}

std::shared_ptr<PanelContent> CommandTabOverlay::make(CommandTabSwitcher& switcher) {
    return std::make_shared<WidgetPanelContent>(new CommandTabOverlay(switcher));
}

} // namespace velto
