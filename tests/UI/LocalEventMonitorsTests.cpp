#include "Platform/Linux/QtLocalEventMonitors.hpp"

#include "Hotkey/KeyCombo.hpp"
#include "QtApplication.hpp"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace velto {
namespace {

class LocalEventMonitorsTest : public ::testing::Test {
protected:
    LocalEventMonitorsTest() {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QApplication::processEvents();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        QApplication::processEvents();
    }

    // First, so that the application exists before the window below is made.
    QApplication& application = qtApplication();
    QWidget window;
    QLineEdit* field = nullptr;
    QtLocalEventMonitors monitors;
};

TEST_F(LocalEventMonitorsTest, AMonitorSeesEachPressOnceAndSwallowsWhatItClaims) {
    std::vector<LocalKeyEvent> heard;
    auto monitor = monitors.addKeyDownMonitor([&](const LocalKeyEvent& event) {
        heard.push_back(event);
        return (event.modifierFlags & ModifierFlag::option) != 0;
    });
    ASSERT_NE(monitor, nullptr);

    press(Qt::Key_A);
    press(Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].keyCode, 18); // the 1 key
    EXPECT_EQ(heard[1].modifierFlags & ModifierFlag::option, ModifierFlag::option);
    EXPECT_FALSE(heard[1].isInLauncherPanel);
    // The plain press reached the field; the claimed one never did.
    EXPECT_EQ(field->text(), "a");

    monitor.reset();
    press(Qt::Key_B);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(LocalEventMonitorsTest, PressesAimedAtTheLauncherPanelSaySo) {
    window.setProperty(QtLocalEventMonitors::launcherPanelProperty, true);
    std::vector<bool> inPanel;
    auto monitor = monitors.addKeyDownMonitor([&](const LocalKeyEvent& event) {
        inPanel.push_back(event.isInLauncherPanel);
        return false;
    });
    press(Qt::Key_C);
    EXPECT_EQ(inPanel, (std::vector<bool>{true}));
}

} // namespace
} // namespace velto
