// The launcher's panel surface and its empty view, and the Qt panel window that hosts them, on Qt's
// offscreen platform.

#include "QtApplication.hpp"

#include "Model/VeltoSettings.hpp"
#include "Platform/Linux/QtPanelWindow.hpp"
#include "Platform/Linux/WidgetPanelContent.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "UI/EmptyLauncherView.hpp"
#include "UI/PanelSurface.hpp"

#include <QImage>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace velto {
namespace {

class PanelViewsTests : public ::testing::Test {
protected:
    PanelViewsTests() { qtApplication(); }
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};
    X11Desktops desktops;
};

TEST_F(PanelViewsTests, TheEmptyViewTakesTheLaunchersWidthAndSearchRowFromTheFontSize) {
    EmptyLauncherView view(settings);
    EXPECT_EQ(view.size(), QSize(560, 42));
    EXPECT_EQ(view.surface()->cornerRadius(), 18);
    EXPECT_TRUE(view.surface()->usesGlass());
    settings.fontSize.set(12);
    settings.usesGlass.set(false);
    EXPECT_EQ(view.size(), QSize(440, 38));
    EXPECT_EQ(view.surface()->cornerRadius(), 14);
    EXPECT_FALSE(view.surface()->usesGlass());
}

TEST_F(PanelViewsTests, TheViewStopsListeningWhenItIsGone) {
    auto* view = new EmptyLauncherView(settings);
    delete view;
    // A change after the view is gone reaches no one.
    settings.fontSize.set(20);
    SUCCEED();
}

TEST_F(PanelViewsTests, ThePlainSurfaceFillsARoundedShapeWithAHairlineInside) {
    PanelSurface surface;
    surface.resize(200, 60);
    surface.setAppearance(14, false);
    QImage image = surface.grab().toImage();
    QColor base = surface.palette().color(QPalette::Base);
    EXPECT_EQ(QColor(image.pixel(100, 30)).rgb(), base.rgb());
    // The hairline lies on the edge's first row, inside the shape; the corner outside the shape is clear.
    EXPECT_NE(QColor(image.pixel(100, 0)).rgb(), base.rgb());
    EXPECT_GT(qAlpha(image.pixel(100, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(199, 59)), 0);
}

TEST_F(PanelViewsTests, AWindowWithoutAnAlphaChannelGetsSquareCorners) {
    settings.usesGlass.set(false);
    QtPanelWindow panel(PanelWindows::Style{}, desktops);
    auto content = std::make_shared<WidgetPanelContent>(new EmptyLauncherView(settings));
    panel.setContent(content);
    panel.orderFrontRegardless();
    auto* surface = static_cast<EmptyLauncherView*>(content->widget())->surface();
    bool hasAlpha = panel.widget()->windowHandle()->format().hasAlpha();
    EXPECT_EQ(surface->drawnRadius(), hasAlpha ? 18 : 0);
    QImage image = panel.widget()->grab().toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)) == 0, hasAlpha);
}

TEST_F(PanelViewsTests, AGlassSurfaceIsTranslucentAndAsksForABlur) {
    QtPanelWindow panel(PanelWindows::Style{}, desktops);
    panel.setContent(std::make_shared<WidgetPanelContent>(new EmptyLauncherView(settings)));
    panel.orderFrontRegardless();
    QImage image = panel.widget()->grab().toImage();
    int alpha = qAlpha(image.pixel(280, 21));
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 255);
    EXPECT_TRUE(panel.widget()->property(WidgetPanelContent::blurBehindProperty).toBool());
}

TEST_F(PanelViewsTests, ThePanelWindowSizesToItsContentAndPlacesInTheProgramsCoordinates) {
    QtPanelWindow panel(PanelWindows::Style{}, desktops);
    EXPECT_EQ(panel.frame().size, (Size{660, 64}));
    panel.setContent(std::make_shared<WidgetPanelContent>(new EmptyLauncherView(settings)));
    panel.layoutIfNeeded();
    EXPECT_EQ(panel.frame().size, (Size{560, 42}));
    EXPECT_EQ(panel.fittingSize(), (Size{560, 42}));
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    panel.setFrameOrigin({120, 300});
    EXPECT_EQ(panel.widget()->pos(), QPoint(120, screen.height() - 300 - 42));
    EXPECT_EQ(panel.frame().origin, (Point{120, 300}));
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(panel.isVisible());
    // No X connection: no desktops, so the panel is on the active one.
    EXPECT_TRUE(panel.isOnActiveSpace());
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PanelViewsTests, ContentMovesToAReplacementPanelAndTellsItsGrowth) {
    auto content = std::make_shared<WidgetPanelContent>(new EmptyLauncherView(settings));
    QtPanelWindow first(PanelWindows::Style{}, desktops);
    first.setContent(content);
    first.setContent(nullptr);
    EXPECT_EQ(content->widget()->parent(), nullptr);
    QtPanelWindow second(PanelWindows::Style{}, desktops);
    int resizes = 0;
    second.onDidResize = [&] { ++resizes; };
    second.setContent(content);
    second.orderFrontRegardless();
    qtApplication().processEvents();
    settings.fontSize.set(24);
    second.layoutIfNeeded();
    qtApplication().processEvents();
    EXPECT_EQ(second.frame().size, (Size{820, 62}));
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(content->widget()->window(), second.widget());
}

} // namespace
} // namespace velto
