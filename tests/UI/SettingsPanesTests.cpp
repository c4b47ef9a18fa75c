// The settings panes, the settings view and the panel item's menu on Qt's offscreen platform: a changed
// control writes its setting, a setting changed elsewhere redraws its control and writes nothing back.

#include "QtApplication.hpp"

#include "App/VeltoController.hpp"
#include "Platform/Linux/QtLocalEventMonitors.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/MenuBarIcon.hpp"
#include "UI/MenuBarItem.hpp"
#include "UI/Settings/AppearancePane.hpp"
#include "UI/Settings/GeneralPane.hpp"
#include "UI/Settings/SettingsView.hpp"
#include "UI/Settings/ShortcutRecorderButton.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace velto {
namespace {

class SettingsPanesTests : public ::testing::Test {
protected:
    SettingsPanesTests() {
        qtApplication();
        controller.configureHotkey(); // a listener that hears its trigger
    }

    SimPlatform sim;
    VeltoController controller;
    VeltoSettings& settings() { return controller.settings(); }
    // How many times a key was written to the user defaults.
    std::size_t writes() { return sim.userDefaults().writeCount(); }
};

TEST_F(SettingsPanesTests, AppearanceControlsWriteTheirSettingsAndFollowThemWithoutEcho) {
    AppearancePane pane(controller);
    pane.show();

    pane.fontSizeSlider()->setValue(20);
    EXPECT_EQ(settings().fontSize(), 20);
    EXPECT_EQ(pane.fontSizeLabel()->text(), "20 pt");
    EXPECT_TRUE(pane.fontResetButton()->isEnabled());
    EXPECT_EQ(pane.sample()->metrics().base, 20);

    // Set elsewhere: the slider follows and nothing is written back.
    std::size_t before = writes();
    settings().fontSize.set(13);
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(pane.fontSizeSlider()->value(), 13);
    EXPECT_EQ(pane.fontSizeLabel()->text(), "13 pt");

    // A size stored out of range shows its own number and draws the sample at the largest size.
    settings().fontSize.set(30);
    EXPECT_EQ(pane.fontSizeLabel()->text(), "30 pt");
    EXPECT_EQ(pane.sample()->metrics().base, 24);
    QTest::mouseClick(pane.fontResetButton(), Qt::LeftButton);
    EXPECT_EQ(settings().fontSize(), 16);
    EXPECT_FALSE(pane.fontResetButton()->isEnabled());

    pane.glassToggle()->click();
    EXPECT_FALSE(settings().usesGlass());
    before = writes();
    settings().usesGlass.set(true);
    EXPECT_TRUE(pane.glassToggle()->isChecked());
    EXPECT_EQ(writes(), before + 1);

    pane.compactToggle()->click();
    EXPECT_TRUE(settings().startsCompact());

    EXPECT_EQ(pane.resultsLabel()->text(), "Show 8 results");
    QTest::mouseClick(pane.moreResultsButton(), Qt::LeftButton);
    EXPECT_EQ(settings().maximumResults(), 9);
    EXPECT_EQ(pane.resultsLabel()->text(), "Show 9 results");
    settings().maximumResults.set(15);
    EXPECT_FALSE(pane.moreResultsButton()->isEnabled());

    EXPECT_FALSE(pane.positionResetButton()->isEnabled());
    settings().panelPlacement.set(PanelPlacement{0.3, 0.5});
    EXPECT_TRUE(pane.positionResetButton()->isEnabled());
    QTest::mouseClick(pane.positionResetButton(), Qt::LeftButton);
    EXPECT_EQ(settings().panelPlacement(), (PanelPlacement{0.5, 0.22}));
    EXPECT_FALSE(pane.positionResetButton()->isEnabled());
}

TEST_F(SettingsPanesTests, GeneralControlsWriteTheirSettingsAndRowsFollowThem) {
    GeneralPane pane(controller, {});
    pane.show();
    EXPECT_EQ(pane.activationPicker()->count(), 5);
    EXPECT_EQ(pane.activationPicker()->itemText(0), "⌘  Right Super");
    EXPECT_FALSE(pane.shortcutRecorder()->isVisible());

    pane.activationPicker()->setCurrentIndex(4);
    EXPECT_EQ(settings().activation(), Activation::keyCombo);
    EXPECT_TRUE(pane.shortcutRecorder()->isVisible());
    EXPECT_EQ(pane.activationExplanation()->text(),
              "Velto takes this shortcut system-wide, so other apps stop receiving it.");

    std::size_t before = writes();
    settings().activation.set(Activation::rightOption);
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(pane.activationPicker()->currentIndex(), 1);
    EXPECT_FALSE(pane.shortcutRecorder()->isVisible());
    EXPECT_EQ(pane.activationExplanation()->text(), "Tap and release Right Alt on its own. Held down, or "
                                                    "combined with another key, it behaves normally.");

    // The strip's rows come with its switch; the slider writes every 2-point step.
    EXPECT_FALSE(pane.switcherIconSize()->isVisible());
    pane.switcherToggle()->click();
    EXPECT_TRUE(settings().showsAppSwitcher());
    EXPECT_TRUE(pane.switcherIconSize()->isVisible());
    pane.switcherIconSize()->setValue(20);
    EXPECT_EQ(settings().switcherIconSize(), 40);
    pane.switcherToggle()->click();
    EXPECT_FALSE(pane.switcherIconSize()->isVisible());
    EXPECT_EQ(settings().switcherIconSize(), 40);

    pane.commandTabToggle()->click();
    EXPECT_TRUE(settings().replacesCommandTab());
    pane.positionPicker()->setCurrentIndex(3);
    EXPECT_EQ(settings().commandTabPosition(), CommandTabPosition::bottom);

    pane.loginToggle()->click();
    EXPECT_TRUE(settings().launchAtLogin());
    EXPECT_EQ(sim.loginItems().registrations, 1);
    // A refused registration turns the toggle back.
    sim.loginItems().failure = "refused";
    pane.loginToggle()->click();
    EXPECT_EQ(pane.loginToggle()->isChecked(), settings().launchAtLogin());
}

TEST_F(SettingsPanesTests, TheRecorderTakesAPressAimedAtItsWindowOnly) {
    settings().activation.set(Activation::keyCombo);
    GeneralPane pane(controller, {});
    pane.show();
    ShortcutRecorderButton* recorder = pane.shortcutRecorder();
    EXPECT_EQ(recorder->recordButton()->text(), "⌥Space");
    EXPECT_FALSE(recorder->clearButton()->isVisible());
    QTest::mouseClick(recorder->recordButton(), Qt::LeftButton);
    EXPECT_EQ(recorder->recordButton()->text(), "Press keys…");
    EXPECT_EQ(recorder->hintLabel()->text(), "⎋ to cancel");

    LocalKeyEvent elsewhere;
    elsewhere.keyCode = 18;
    elsewhere.modifierFlags = ModifierFlag::command;
    elsewhere.window = 1;
    EXPECT_FALSE(sim.localEventMonitors().dispatch(elsewhere));

    LocalKeyEvent letter;
    letter.keyCode = 40;
    letter.window = QtLocalEventMonitors::identify(pane.window());
    EXPECT_TRUE(sim.localEventMonitors().dispatch(letter));
    EXPECT_EQ(recorder->hintLabel()->text(), "Add ⌘, ⌥ or ⌃");

    LocalKeyEvent combo = letter;
    combo.modifierFlags = ModifierFlag::control;
    EXPECT_TRUE(sim.localEventMonitors().dispatch(combo));
    EXPECT_EQ(settings().keyCombo(), KeyCombo(40, ModifierFlag::control));
    EXPECT_EQ(recorder->recordButton()->text(), "⌃K");
    EXPECT_FALSE(recorder->hintLabel()->isVisible());

    // Hiding the pane (another tab) ends a recording.
    QTest::mouseClick(pane.pickerRecorder()->recordButton(), Qt::LeftButton);
    EXPECT_TRUE(pane.pickerRecorder()->model().isRecording());
    pane.hide();
    EXPECT_FALSE(pane.pickerRecorder()->model().isRecording());
}

TEST_F(SettingsPanesTests, TheViewHoldsFiveTabsInOrderAndTakesPanesPerTab) {
    std::array<SettingsView::PaneFactory, 5> factories;
    factories[0] = [](VeltoController& c) { return new GeneralPane(c, {}); };
    factories[1] = [](VeltoController& c) { return new AppearancePane(c); };
    SettingsView view(controller, factories);
    ASSERT_EQ(view.count(), 5);
    const char* labels[] = {"General", "Appearance", "Sources", "Bangs", "Aliases"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(view.tabText(i), labels[i]);
        EXPECT_FALSE(view.tabIcon(i).isNull());
    }
    EXPECT_NE(dynamic_cast<GeneralPane*>(view.pane(SettingsView::Tab::general)), nullptr);
    EXPECT_NE(dynamic_cast<AppearancePane*>(view.pane(SettingsView::Tab::appearance)), nullptr);
    EXPECT_EQ(view.width(), 520);
    EXPECT_GE(view.minimumHeight(), 560);

    auto* sources = new QLabel("sources");
    view.showTab(SettingsView::Tab::sources);
    view.setPane(SettingsView::Tab::sources, sources);
    EXPECT_EQ(view.pane(SettingsView::Tab::sources), sources);
    EXPECT_EQ(view.currentIndex(), 2);
    EXPECT_EQ(view.tabText(2), "Sources");
}

TEST_F(SettingsPanesTests, TheMenuFollowsItsModel) {
    ScriptFailureLog failures;
    int settingsOpened = 0;
    MenuBarItem item(controller, failures, {{}, [&] { ++settingsOpened; }, {}, {}});
    auto titles = [&] {
        QStringList list;
        for (QAction* action : item.menu()->actions()) {
            list << (action->isSeparator() ? "—" : action->text());
        }
        return list;
    };
    EXPECT_EQ(titles(),
              (QStringList{"Open Velto", "—", "Settings…", "Check for Updates…", "—", "Quit Velto"}));
    EXPECT_EQ(item.trayIcon()->toolTip(), "Velto");
    const QImage plain = item.trayIcon()->icon().pixmap(QSize(22, 20)).toImage();

    failures.record("Backup", "backup.sh", 1, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(titles().first(), "⚠︎ Backup failed");
    EXPECT_EQ(item.trayIcon()->toolTip(), "Velto — a script failed");
    EXPECT_NE(item.trayIcon()->icon().pixmap(QSize(22, 20)).toImage(), plain);

    QAction* settingsAction = nullptr;
    for (QAction* action : item.menu()->actions()) {
        if (action->text() == "Settings…") {
            settingsAction = action;
        }
    }
    ASSERT_NE(settingsAction, nullptr);
    EXPECT_EQ(settingsAction->shortcut(), QKeySequence("Ctrl+,"));
    settingsAction->trigger();
    EXPECT_EQ(settingsOpened, 1);

    // Dismissing from the menu's own entry rebuilds the menu afterwards, not under the running action.
    item.menu()->actions()[1]->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(failures.failures().empty());
    EXPECT_EQ(titles().first(), "Open Velto");
}

TEST(MenuBarIconTests, TheBadgeMarksTheCornerOnly) {
    qtApplication();
    const QImage plain = MenuBarIcon::render(Qt::black, 1, std::nullopt);
    const QImage badged = MenuBarIcon::render(Qt::black, 1, std::string("exclamationmark.triangle.fill"));
    ASSERT_EQ(plain.size(), badged.size());
    EXPECT_EQ(plain.height(), 20);
    // The top-left quarter is the glyph alone in both.
    EXPECT_EQ(plain.copy(0, 0, 10, 10), badged.copy(0, 0, 10, 10));
    EXPECT_NE(plain.copy(12, 10, 10, 10), badged.copy(12, 10, 10, 10));

    // The artwork at four times its size, plain and with both badges, for a person to look at.
    QImage sheet(QSize(3 * 22 * 4 + 16, 20 * 4), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 0;
    for (const std::optional<std::string>& badge :
         {std::optional<std::string>(), std::optional<std::string>("exclamationmark.triangle.fill"),
          std::optional<std::string>("exclamationmark.circle.fill")}) {
        QImage big = MenuBarIcon::render(Qt::black, 4, badge);
        big.setDevicePixelRatio(1);
        painter.drawImage(x, 0, big);
        x += big.width() + 8;
    }
    painter.end();
    QDir().mkpath(VELTO_UI_SCREENSHOTS);
    EXPECT_TRUE(sheet.save(VELTO_UI_SCREENSHOTS "/menubar-icon.png"));
}

} // namespace
} // namespace velto
