#include "UI/MenuBarItem.hpp"

#include "UI/MenuBarIcon.hpp"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace velto {

MenuBarItem::MenuBarItem(VeltoController& controller, ScriptFailureLog& failures,
                         MenuBarMenu::Actions actions)
    : model_(std::make_unique<MenuBarMenu>(controller, failures, std::move(actions))),
      menu_(std::make_unique<QMenu>()), tray_(std::make_unique<QSystemTrayIcon>()) {
    menu_->setObjectName("menuBarMenu");
    tray_->setContextMenu(menu_.get());
    // Like a menu-bar item, a plain click opens the menu too.
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && !menu_->isVisible()) {
            menu_->popup(QCursor::pos());
        }
    });
    changed_ = model_->changed.connect([this] {
        // A menu change may come from one of its own actions; rebuilding then would delete the action
        // whose signal is still being delivered.
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    });
    rebuild();
}

MenuBarItem::~MenuBarItem() {
    changed_.reset();
    tray_->hide();
}

bool MenuBarItem::isShownInTray() const {
    return tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void MenuBarItem::show() {
    tray_->show();
}

void MenuBarItem::rebuild() {
    menu_->clear();
    for (const auto& entry : model_->entries()) {
        if (entry.kind == MenuBarMenu::Entry::Kind::separator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(QString::fromStdString(entry.title));
        if (!entry.shortcut.empty()) {
            action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut)));
        }
        const std::string id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { model_->activate(id); });
    }
    tray_->setIcon(MenuBarIcon::icon(model_->badgeSymbol()));
    // The panel reads the tool tip as the item's accessible name.
    tray_->setToolTip(QString::fromStdString(model_->accessibilityLabel()));
}

} // namespace velto
