#include "Platform/Linux/QtWidgetWindow.hpp"

#include "QtApplication.hpp"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace velto {
namespace {

TEST(QtWidgetWindowTest, FollowsItsWindowAndIgnoresRequestsOnceItIsGone) {
    qtApplication();
    auto widget = std::make_unique<QWidget>();
    widget->resize(200, 100);
    QtWidgetWindow window(*widget);
    EXPECT_FALSE(window.isVisible());

    window.orderFrontRegardless();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(window.isVisible());
    // The frame the window manager draws around it counts, as it does for where the window stands.
    EXPECT_EQ(window.frame().size.width, widget->frameGeometry().width());
    EXPECT_GE(window.frame().size.width, 200);
    // Without a window manager keeping desktops, every window is on the one the user looks at.
    EXPECT_TRUE(window.isOnActiveSpace());

    window.orderOut();
    EXPECT_FALSE(widget->isVisible());

    // The guard checks a little after the show; by then the window may be gone.
    widget.reset();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isOnActiveSpace());
    window.setCollectionBehaviour(ManagedWindow::canJoinAllSpaces);
    window.makeKeyAndOrderFront();
    EXPECT_EQ(window.windowListShowsOnScreen(), std::nullopt);
}

} // namespace
} // namespace velto
