#include "Hotkey/Permissions.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velto;

namespace {

using Pane = Permissions::SettingsPane;

struct PermissionsFixture : ::testing::Test {
    SimPlatform sim;
    std::vector<Pane> cards;
    std::function<void(Pane)> showCard = [this](Pane pane) { cards.push_back(pane); };

    void havePrivacySettings() {
        sim.workspace().setApplicationPath(Permissions::settingsApplicationIdentifier,
                                           "/System/Applications/System Settings.app");
    }
    std::optional<bool> reset() {
        std::optional<bool> answer;
        Permissions::reset([&](bool value) { answer = value; });
        sim.runUntilIdle();
        return answer;
    }
};

} // namespace

TEST_F(PermissionsFixture, PanesAndTheirAnchors) {
    EXPECT_EQ(Permissions::settingsPaneFromRawValue("Privacy_Accessibility"), Pane::accessibility);
    EXPECT_EQ(Permissions::settingsPaneFromRawValue("Privacy_ListenEvent"), Pane::inputMonitoring);
    for (auto text : {"Privacy_InputMonitoring", "privacy_accessibility", "", "Accessibility"}) {
        EXPECT_EQ(Permissions::settingsPaneFromRawValue(text), std::nullopt) << text;
    }
    EXPECT_EQ(Permissions::paneName(Pane::inputMonitoring), "Input Monitoring");
}

TEST_F(PermissionsFixture, RequestingAsksOpensThePaneAndShowsTheCard) {
    havePrivacySettings();
    sim.accessibility().setTrusted(false);
    Permissions::requestAccess(Pane::accessibility, showCard);
    EXPECT_EQ(sim.accessibility().trustRequests(), 1u);
    Permissions::requestAccess(Pane::inputMonitoring, showCard);
    EXPECT_EQ(sim.inputMonitoring().requests, 1);
    EXPECT_EQ(sim.workspace().openedURLs,
              (std::vector<std::string>{
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"}));
    EXPECT_EQ(cards, (std::vector<Pane>{Pane::accessibility, Pane::inputMonitoring}));
    EXPECT_TRUE(sim.alerts().shown.empty());
}

TEST_F(PermissionsFixture, WithoutPrivacySettingsItSaysWhatToRunAndShowsNoCard) {
    Permissions::requestAccess(Pane::inputMonitoring, showCard);
    EXPECT_EQ(sim.inputMonitoring().requests, 1);
    EXPECT_TRUE(sim.workspace().openedURLs.empty());
    EXPECT_TRUE(cards.empty());
    ASSERT_EQ(sim.alerts().shown.size(), 1u);
    EXPECT_EQ(sim.alerts().shown[0].title, "Add yourself to the input group");
    EXPECT_NE(sim.alerts().shown[0].message.find("sudo usermod -aG input $USER"), std::string::npos);
}

TEST_F(PermissionsFixture, ResetRunsBothServicesAndAnswersTheAccessibilityOutcome) {
    struct Case {
        const char* name;
        int accessibilityStatus;
        int listenEventStatus;
        bool answer;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"both removed", 0, 0, true, {}},
        {"Accessibility fails", 1, 0, false, {"tccutil reset Accessibility failed with status 1"}},
        {"only ListenEvent fails", 0, 1, true, {"tccutil reset ListenEvent failed with status 1"}},
    };
    for (const auto& c : cases) {
        SimPlatform fresh;
        fresh.processes().setHandler(Permissions::resetTool, [&](const ProcessRequest& request) {
            ProcessResult result;
            result.started = true;
            result.status =
                request.arguments.at(1) == "Accessibility" ? c.accessibilityStatus : c.listenEventStatus;
            return result;
        });
        std::optional<bool> answer;
        Permissions::reset([&](bool value) { answer = value; });
        fresh.runUntilIdle();
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(fresh.processes().commandLines(),
                  (std::vector<std::string>{"/usr/bin/tccutil reset Accessibility app.velto.Velto",
                                            "/usr/bin/tccutil reset ListenEvent app.velto.Velto"}))
            << c.name;
        std::vector<std::string> errors;
        std::vector<std::string> lines;
        for (const auto& entry : fresh.logging().entries()) {
            (entry.level == LogLevel::error ? errors : lines).push_back(entry.message);
        }
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(lines, std::vector<std::string>{std::string("Permissions reset (Accessibility reset = ") +
                                                  (c.answer ? "1" : "0") + ")"})
            << c.name;
    }
}

TEST_F(PermissionsFixture, TheResetIsOfferedOnlyWithAnIdentifierAndTheTool) {
    // This machine has no reset tool, so it is not offered even with an identifier.
    EXPECT_FALSE(Permissions::canReset());
    sim.application().bundleIdentifier_.reset();
    EXPECT_EQ(reset(), false);
    EXPECT_TRUE(sim.processes().commandLines().empty());
    EXPECT_TRUE(sim.logging().entries().empty());
}
