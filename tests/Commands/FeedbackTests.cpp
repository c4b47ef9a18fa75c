#include "Commands/Feedback.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

TEST(FeedbackTest, ConfirmShowsAWarningWithConfirmFirstThenCancel) {
    SimPlatform sim;
    std::optional<bool> answer;
    Feedback::confirm("Restart?", "All applications will quit.", "Restart", [&](bool a) { answer = a; });
    ASSERT_EQ(sim.alerts().shown.size(), 1u);
    const auto& alert = sim.alerts().shown[0];
    EXPECT_EQ(alert.title, "Restart?");
    EXPECT_EQ(alert.message, "All applications will quit.");
    EXPECT_EQ(alert.style, AlertStyle::warning);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Restart", "Cancel"}));
    EXPECT_EQ(sim.application().activations, 1); // the program comes forward first
    EXPECT_FALSE(answer);                        // asynchronous: nothing until answered
    sim.alerts().answer(0);
    EXPECT_EQ(answer, std::optional<bool>(true));
}

TEST(FeedbackTest, EveryOtherAnswerDeclines) {
    for (int button : {1, -1, 2}) {
        SimPlatform sim;
        std::optional<bool> answer;
        Feedback::confirm("Quit?", "", "Quit", [&](bool a) { answer = a; });
        sim.alerts().answer(button);
        EXPECT_EQ(answer, std::optional<bool>(false)) << button;
    }
}
