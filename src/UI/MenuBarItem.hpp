#pragma once
// The application's item in the desktop's panel: a tray icon (a StatusNotifierItem where the desktop hosts
// them, the X11 tray otherwise) with the "MenuBarIcon" artwork, its badge and accessible name, and the menu
// built from the menu model, rebuilt whenever the model says it changed. Where the desktop shows no tray
// the item stays hidden and Velto runs on without it. Main thread only; made once by the application.

#include "Settings/MenuBarMenu.hpp"

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace velto {

class MenuBarItem final : public QObject {
public:
    MenuBarItem(VeltoController& controller, ScriptFailureLog& failures, MenuBarMenu::Actions actions);
    ~MenuBarItem() override;

    MenuBarMenu& model() { return *model_; }
    QMenu* menu() const { return menu_.get(); }
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }
    // Whether a tray was there to show the icon in when it was last shown.
    bool isShownInTray() const;

    void show();

private:
    void rebuild();

    std::unique_ptr<MenuBarMenu> model_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    Subscription changed_;
};

} // namespace velto
