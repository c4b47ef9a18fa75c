#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velto;

// The simulated services answer as services in other processes do: never inside the call, and through the
// main thread in the order their work finished, so callers that depend on reply order are tested as such.
TEST(SimServiceAnswersTest, AnswersArriveAfterTheCallInTheOrderTheWorkFinished) {
    SimPlatform sim;
    sim.processes().setResult("/usr/bin/pmset", 0, "");
    sim.wifi().interface = WiFiInterface{std::nullopt, true};
    std::vector<std::string> answers;
    auto record = [&](std::string name) {
        return [&answers, name](ServiceOutcome outcome) {
            answers.push_back(name + (outcome == ServiceOutcome::done          ? " done"
                                      : outcome == ServiceOutcome::unavailable ? " unavailable"
                                                                               : " failed"));
        };
    };
    sim.sessionControl().sleepSystem(record("sleep"));
    sim.wifi().setPowered(false, record("wifi"));
    sim.housekeeping().restartDock(record("dock")); // no such tool here: fails to start
    EXPECT_TRUE(answers.empty());

    // Only the main thread's queue runs: the answer that needed no tool comes first.
    sim.executor().runUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"wifi unavailable"}));

    sim.simRunner(RunnerKind::shell).runTask(1); // the later request's tool finishes first
    sim.executor().runUntilIdle();
    sim.runUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"wifi unavailable", "dock failed", "sleep done"}));
}
