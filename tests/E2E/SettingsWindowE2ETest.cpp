// The panel item, its menu and the settings window on a real X server: the tray is hosted by trayer (the
// X11 tray; no session bus, so no StatusNotifierItem), the menu opened and its "Settings…" chosen with the
// pointer through XTest, every tab shown, the font size moved with the keyboard and seen in the launcher's
// width, and a shortcut recorded from XTest key presses. Screenshots of the menu and of both panes that are
// drawn here are saved under the build folder.

#include "ChildLifetime.hpp"
#include "E2E/Screenshots.hpp"
#include "E2E/SpinUntil.hpp"
#include "E2E/VeltoTestApplication.hpp"
#include "UI/AppScenes.hpp"
#include "UI/MenuBarItem.hpp"
#include "UI/Settings/AliasesPane.hpp"
#include "UI/Settings/AppearancePane.hpp"
#include "UI/Settings/BangsPane.hpp"
#include "UI/Settings/GeneralPane.hpp"
#include "UI/Settings/SettingsWindow.hpp"
#include "UI/Settings/ShortcutRecorderButton.hpp"
#include "UI/Settings/SourcesPane.hpp"
#include "UI/VeltoApp.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace velto {
namespace {

using e2e::saveScreen;
using e2e::screenshotPath;
using e2e::spinUntil;

void settle(int milliseconds = 400) {
    spinUntil([] { return false; }, milliseconds);
}

// The pointer to a point of the screen, then a click, as a person's mouse would.
void clickAt(const QPoint& global) {
    ASSERT_EQ(
        QProcess::execute("xdotool", {"mousemove", QString::number(global.x()), QString::number(global.y())}),
        0);
    settle(150);
    ASSERT_EQ(QProcess::execute("xdotool", {"click", "1"}), 0);
}

void clickOn(QWidget* widget) {
    clickAt(widget->mapToGlobal(widget->rect().center()));
}

void press(const QString& keys) {
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--delay", "60", keys}), 0);
}

void saveWindow(QWidget* window, const char* name) {
    const QString path = screenshotPath(name);
    QFile::remove(path);
    QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    EXPECT_TRUE(shot.save(path)) << name;
}

TEST(SettingsWindowE2ETest, TheMenuOpensTheSettingsWhosePanesDriveTheLauncher) {
    e2e::VeltoTestApplication testApplication;
    QApplication& app = testApplication.application();

    // The tray on the top edge, as a panel would hold it.
    QProcess tray;
    test::ChildLifetime::bindToTest(tray);
    tray.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                          "--height", "28", "--transparent", "false", "--tint", "0x303030", "--SetDockType",
                          "true", "--SetPartialStrut", "true"});
    ASSERT_TRUE(tray.waitForStarted(5000)) << "trayer is needed for this test";
    ASSERT_TRUE(spinUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000))
        << "no tray appeared";

    {
        VeltoApp velto;
        velto.start(app);
        MenuBarItem& item = velto.scenes().menuBarItem();
        ASSERT_TRUE(
            spinUntil([&] { return item.isShownInTray() && !item.trayIcon()->geometry().isEmpty(); }, 5000))
            << "the icon was not embedded in the tray";
        settle(500);
        {
            // The icon in the tray, unbadged: the X11 listener hears its hotkey on this server.
            EXPECT_EQ(item.model().badge(), MenuBarMenu::Badge::none);
            EXPECT_EQ(item.trayIcon()->toolTip(), "Velto");
            const QRect around = item.trayIcon()->geometry().adjusted(-40, -4, 8, 8);
            QImage shot = QGuiApplication::primaryScreen()
                              ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                              .toImage();
            EXPECT_TRUE(shot.scaled(shot.size() * 4).save(screenshotPath("tray-icon.png")));
        }

        // The icon opens its menu; the menu's "Settings…" opens the settings window.
        clickAt(item.trayIcon()->geometry().center());
        ASSERT_TRUE(spinUntil([&] { return item.menu()->isVisible(); }, 5000)) << "the menu did not open";
        settle(500);
        saveScreen("tray-menu.png");
        QAction* settingsAction = nullptr;
        for (QAction* action : item.menu()->actions()) {
            if (action->text() == "Settings…") {
                settingsAction = action;
            }
        }
        ASSERT_NE(settingsAction, nullptr);
        clickAt(item.menu()->mapToGlobal(item.menu()->actionGeometry(settingsAction).center()));
        ASSERT_TRUE(
            spinUntil([] { return SettingsWindow::window() && SettingsWindow::window()->isVisible(); }, 5000))
            << "no settings window";
        QWidget* window = SettingsWindow::window();
        SettingsView* view = SettingsWindow::view();
        ASSERT_TRUE(spinUntil([&] { return window->windowHandle()->isExposed(); }, 5000));
        EXPECT_EQ(window->width(), 520);
        EXPECT_GE(window->height(), 560);

        // Every tab, titled after its pane.
        for (const auto& info : SettingsView::tabs) {
            view->showTab(info.tab);
            EXPECT_TRUE(
                spinUntil([&] { return window->windowTitle() == QString::fromUtf8(info.label); }, 2000))
                << info.label;
            EXPECT_TRUE(spinUntil([&] { return view->pane(info.tab)->isVisible(); }, 2000)) << info.label;
        }
        // The list panes, each in its own tab of the window.
        view->showTab(SettingsView::Tab::sources);
        EXPECT_NE(dynamic_cast<SourcesPane*>(view->pane(SettingsView::Tab::sources)), nullptr);
        settle();
        saveWindow(window, "settings-sources.png");
        view->showTab(SettingsView::Tab::bangs);
        EXPECT_NE(dynamic_cast<BangsPane*>(view->pane(SettingsView::Tab::bangs)), nullptr);
        settle();
        saveWindow(window, "settings-bangs.png");
        view->showTab(SettingsView::Tab::aliases);
        EXPECT_NE(dynamic_cast<AliasesPane*>(view->pane(SettingsView::Tab::aliases)), nullptr);
        settle();
        saveWindow(window, "settings-aliases.png");

        // The font size, moved with the keyboard on the Appearance pane's slider.
        view->showTab(SettingsView::Tab::appearance);
        auto* appearance = dynamic_cast<AppearancePane*>(view->pane(SettingsView::Tab::appearance));
        ASSERT_NE(appearance, nullptr);
        settle();
        saveWindow(window, "settings-appearance.png");
        clickOn(appearance->fontSizeSlider());
        ASSERT_TRUE(spinUntil([&] { return appearance->fontSizeSlider()->hasFocus(); }, 3000))
            << "the slider took no focus";
        // Home takes the slider to its smallest size; each Right is one point more.
        press("Home");
        ASSERT_TRUE(spinUntil([&] { return velto.controller().settings().fontSize() == 12; }, 3000))
            << velto.controller().settings().fontSize();
        for (int i = 0; i < 8; ++i) {
            press("Right");
        }
        ASSERT_TRUE(spinUntil([&] { return velto.controller().settings().fontSize() == 20; }, 3000));
        EXPECT_EQ(appearance->fontSizeLabel()->text(), "20 pt");
        settle(); // the redraw reaches the server
        saveWindow(window, "settings-appearance-20pt.png");

        // The launcher follows: 35 times the font size wide.
        velto.controller().show("");
        QWidget* panel = nullptr;
        ASSERT_TRUE(spinUntil(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top != window && top->isVisible() && top->width() == 700) {
                        panel = top;
                    }
                }
                return panel != nullptr;
            },
            5000))
            << "the launcher is not 700 wide at 20 points";
        velto.controller().settings().fontSize.set(16);
        EXPECT_TRUE(spinUntil([&] { return panel->width() == 560; }, 3000)) << panel->width();
        velto.controller().hide();

        // A shortcut recorded from the keyboard.
        SettingsWindow::present(velto.controller());
        view->showTab(SettingsView::Tab::general);
        auto* general = dynamic_cast<GeneralPane*>(view->pane(SettingsView::Tab::general));
        ASSERT_NE(general, nullptr);
        general->activationPicker()->setCurrentIndex(4); // Keyboard Shortcut
        ASSERT_TRUE(spinUntil([&] { return general->shortcutRecorder()->isVisible(); }, 3000));
        settle();
        ShortcutRecorderButton* recorder = general->shortcutRecorder();
        clickOn(recorder->recordButton());
        ASSERT_TRUE(spinUntil([&] { return recorder->model().isRecording(); }, 3000)) << "not recording";
        press("k"); // refused: no modifier
        EXPECT_TRUE(spinUntil([&] { return recorder->hintLabel()->text() == "Add ⌘, ⌥ or ⌃"; }, 3000));
        settle();
        saveWindow(window, "settings-general-recording.png");
        press("ctrl+alt+k");
        EXPECT_TRUE(spinUntil(
            [&] {
                return velto.controller().settings().keyCombo() ==
                       KeyCombo(40, ModifierFlag::control | ModifierFlag::option);
            },
            3000))
            << velto.controller().settings().keyCombo().storageValue();
        EXPECT_FALSE(recorder->model().isRecording());
        EXPECT_EQ(recorder->recordButton()->text(), "⌃⌥K");

        // A recording left running ends when the launcher takes the keyboard, and keys typed there stay
        // there.
        settle(); // the row lays itself out again without the hint
        clickOn(recorder->recordButton());
        ASSERT_TRUE(spinUntil([&] { return recorder->model().isRecording(); }, 3000))
            << "active: " << window->isActiveWindow() << " focus: "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none")
            << " label: " << recorder->recordButton()->text().toStdString();
        velto.controller().show("");
        EXPECT_TRUE(spinUntil([&] { return !recorder->model().isRecording(); }, 3000))
            << "still recording with the launcher in front";
        press("ctrl+1");
        settle();
        EXPECT_EQ(velto.controller().settings().keyCombo(),
                  KeyCombo(40, ModifierFlag::control | ModifierFlag::option));
        velto.controller().hide();

        SettingsWindow::present(velto.controller());
        view->showTab(SettingsView::Tab::general);
        settle(600);
        saveWindow(window, "settings-general.png");
        // The lower sections: the permissions and the login item.
        general->loginToggle()->setFocus();
        if (auto* scroll = general->findChild<QScrollArea*>()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        settle(400);
        saveWindow(window, "settings-general-bottom.png");
    }

    tray.terminate();
    if (!tray.waitForFinished(3000)) {
        tray.kill();
        tray.waitForFinished();
    }
}

} // namespace
} // namespace velto
