#include "Settings/AppearanceSettingsModel.hpp"

#include "App/VeltoController.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class AppearanceSettingsModelTest : public ::testing::Test {
protected:
    SimPlatform sim;
    VeltoController controller;
    int applied = 0;
    int refreshed = 0;
    AppearanceSettingsModel model{controller,
                                  SettingsFollowUps{[this] { ++applied; }, [this] { ++refreshed; }}};
    VeltoSettings& settings() { return controller.settings(); }
};

} // namespace

TEST_F(AppearanceSettingsModelTest, TheFontSizeLabelResetAndSample) {
    struct Case {
        double fontSize;
        std::string label;
        bool canReset;
        double sampleBase;
    };
    const Case cases[] = {
        {16, "16 pt", false, 16}, {17, "17 pt", true, 17}, {12, "12 pt", true, 12},
        {30, "30 pt", true, 24},  {8, "8 pt", true, 12},   {16.5, "16 pt", true, 16.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontSize);
        model.setFontSize(c.fontSize);
        EXPECT_EQ(model.fontSizeLabel(), c.label);
        EXPECT_EQ(model.canResetFontSize(), c.canReset);
        EXPECT_EQ(model.sampleMetrics().base, c.sampleBase);
    }
    model.resetFontSize();
    EXPECT_EQ(settings().fontSize(), 16);
    EXPECT_FALSE(model.canResetFontSize());
    EXPECT_EQ(applied + refreshed, 0); // visual only
}

TEST_F(AppearanceSettingsModelTest, WhatChangesTheRowsRefreshesThemAndWhatIsVisualDoesNot) {
    struct Case {
        const char* name;
        std::function<void(AppearanceSettingsModel&)> change;
        std::function<bool(VeltoSettings&)> written;
        int refreshes;
    };
    const Case cases[] = {
        {"glass off", [](auto& m) { m.setUsesGlass(false); }, [](auto& s) { return !s.usesGlass(); }, 0},
        {"compact on", [](auto& m) { m.setStartsCompact(true); }, [](auto& s) { return s.startsCompact(); },
         1},
        {"font size", [](auto& m) { m.setFontSize(20); }, [](auto& s) { return s.fontSize() == 20; }, 0},
        {"ten results", [](auto& m) { m.setMaximumResults(10); },
         [](auto& s) { return s.maximumResults() == 10; }, 1},
        {"below three is three", [](auto& m) { m.setMaximumResults(1); },
         [](auto& s) { return s.maximumResults() == 3; }, 1},
        {"above fifteen is fifteen", [](auto& m) { m.setMaximumResults(40); },
         [](auto& s) { return s.maximumResults() == 15; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refreshed = 0;
        c.change(model);
        EXPECT_TRUE(c.written(settings()));
        EXPECT_EQ(refreshed, c.refreshes);
        EXPECT_EQ(applied, 0);
    }
    EXPECT_EQ(model.resultsLabel(), "Show 15 results");
    EXPECT_FALSE(model.canShowMore());
    EXPECT_TRUE(model.canShowFewer());
    model.setMaximumResults(3);
    EXPECT_FALSE(model.canShowFewer());
    EXPECT_TRUE(model.canShowMore());
}

TEST_F(AppearanceSettingsModelTest, CompactModeThroughTheControllerEmptiesABlankQuery) {
    AppearanceSettingsModel wired(controller);
    controller.usage().record("cmd:velto-changelog", "");
    controller.refresh();
    ASSERT_FALSE(controller.results().get().empty()); // a blank query lists what was used
    wired.setStartsCompact(true);
    EXPECT_TRUE(controller.results().get().empty());
}

TEST_F(AppearanceSettingsModelTest, ThePositionResetIsOfferedAwayFromTheDefaultByAnyAmount) {
    EXPECT_FALSE(model.canResetPosition());
    int told = 0;
    auto subscription = model.changed.connect([&] { ++told; });
    settings().panelPlacement.set(PanelPlacement{0.5, 0.22 + 1e-12});
    EXPECT_TRUE(model.canResetPosition());
    settings().panelPlacement.set(PanelPlacement{0.25, 0.22});
    EXPECT_TRUE(model.canResetPosition());
    model.resetPosition();
    EXPECT_FALSE(model.canResetPosition());
    EXPECT_EQ(settings().panelPlacement(), (PanelPlacement{0.5, 0.22}));
    EXPECT_EQ(told, 3);
}
