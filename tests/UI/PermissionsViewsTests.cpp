// The Command-Tab overlay and the set-up window's content on Qt's offscreen platform: what they draw from
// their models and what their clicks do.

#include "QtApplication.hpp"

#include "Commands/AppSwitcher.hpp"
#include "Commands/CommandTabSwitcher.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "UI/CommandTabOverlay.hpp"
#include "UI/DragHelperCard.hpp"
#include "UI/PermissionsSetupView.hpp"
#include "UI/SwitcherStrip.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velto {
namespace {

using Type = HotkeyManager::CommandTabEvent::Type;

QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (auto* label : widget.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&widget) && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

QPushButton* button(const QWidget& widget, const QString& text) {
    for (auto* b : widget.findChildren<QPushButton*>()) {
        if (b->isVisibleTo(&widget) && b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

struct SwitcherAndSetupViews : ::testing::Test {
    QApplication& application = qtApplication();
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};
};

TEST_F(SwitcherAndSetupViews, TheOverlayDrawsTheSwitchAndAClickSwitches) {
    auto& ws = sim.workspace();
    auto a = ws.makeApp(101, "com.example.a", "A");
    auto b = ws.makeApp(102, "com.example.b", "B");
    auto c = ws.makeApp(103, "com.example.c", "C");
    for (const auto& app : {a, b, c}) {
        ws.addRunning(app);
    }
    ws.setFrontmost(c);
    AppSwitcher appSwitcher;
    CommandTabSwitcher switcher(appSwitcher, settings);
    CommandTabOverlay overlay(switcher);
    switcher.handle({Type::advance, 1});
    switcher.handle({Type::advance, 1});
    const auto& state = overlay.strip()->state();
    ASSERT_EQ(state.apps.size(), 3u);
    EXPECT_EQ(state.current, c);
    EXPECT_EQ(state.highlighted, 1);
    EXPECT_EQ(state.width, 1728); // 0.9 of the simulated 1920-point screen
    EXPECT_EQ(state.iconSide, settings.commandTabIconSize());
    EXPECT_TRUE(state.showsBackground);
    EXPECT_EQ(state.baseCornerRadius, 18); // from the font size 16: round(1.15 × 16)
    EXPECT_EQ(overlay.strip()->badgeNumber(2), std::nullopt) << "the current application has no badge";

    settings.commandTabIconSize.set(48);
    EXPECT_EQ(overlay.strip()->state().iconSide, 48);

    QTest::mouseClick(overlay.strip(), Qt::LeftButton, {}, overlay.strip()->iconRect(0).center().toPoint());
    EXPECT_FALSE(switcher.isActive());
    EXPECT_EQ(ws.activated, std::vector<RunningApp>{a});
    EXPECT_TRUE(overlay.strip()->state().apps.empty());
}

TEST_F(SwitcherAndSetupViews, TheSetUpWindowShowsItsModelAndForwardsItsButtons) {
    sim.accessibility().setTrusted(false);
    sim.eventTap().refusal = "not trusted";
    HotkeyManager hotkey;
    hotkey.configure(Activation::rightCommand, KeyCombo(49, ModifierFlag::option), std::nullopt, false,
                     false);
    PermissionsSetupView view(hotkey, settings);
    int closes = 0;
    view.onClose = [&] { ++closes; };
    QStringList texts = labelTexts(view);
    EXPECT_TRUE(texts.contains("Let Velto hear its hotkey"));
    EXPECT_TRUE(
        texts.contains("Once the steps above are done, tap Right Super on its own to check it works."));
    EXPECT_TRUE(texts.contains("Allowed")) << "Input Monitoring is granted";
    ASSERT_NE(button(view, "Show How"), nullptr);
    EXPECT_EQ(button(view, "Already switched on, but not working?"), nullptr);
    EXPECT_EQ(view.width(), 500);

    button(view, "Show How")->click();
    EXPECT_EQ(sim.accessibility().trustRequests(), 1u);
    EXPECT_EQ(sim.alerts().shown.size(), 1u);

    sim.accessibility().setTrusted(true);
    sim.eventTap().refusal.reset();
    sim.advance(seconds(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(button(view, "Show How"), nullptr);
    EXPECT_TRUE(labelTexts(view).contains("Tap Right Super on its own now."));
    ASSERT_NE(view.closeButton(), nullptr);
    EXPECT_EQ(view.closeButton()->text(), "Not Now");

    hotkey.activationCount.set(hotkey.activationCount.get() + 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(labelTexts(view).contains("Velto heard it. You're all set."));
    EXPECT_EQ(view.closeButton()->text(), "Done");
    EXPECT_TRUE(view.closeButton()->isDefault());
    view.closeButton()->click();
    EXPECT_EQ(closes, 1);
}

TEST_F(SwitcherAndSetupViews, TheDragCardNamesItsListAndCloses) {
    int closes = 0;
    DragHelperCard card(Permissions::SettingsPane::inputMonitoring, [&] { ++closes; });
    QStringList texts = labelTexts(card);
    EXPECT_TRUE(texts.contains("Velto not in the list?"));
    EXPECT_TRUE(texts.contains("Drag this icon into Input Monitoring, then switch Velto on."));
    EXPECT_EQ(card.width(), 320);
    auto buttons = card.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->accessibleName(), "Close");
    buttons[0]->click();
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace velto
