#include "Platform/Linux/LinuxApplication.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/wait.h>

using namespace velto;

TEST(LinuxApplicationRelaunch, TheNewInstanceGetsTheSameArgumentsAndEnvironmentWithoutAShell) {
    test::TemporaryFolder folder;
    const std::vector<std::string> arguments = {
        folder.path(), "two words", "it's \"quoted\"", "$HOME; touch " + folder / "shell-ran", "", "*"};
    std::vector<std::string> command = {VELTO_RELAUNCH_TEST_APP};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const int pid = test::spawnProcess(command, {"PATH=/usr/bin:/bin", "VELTO_RELAUNCH_MARK=kept as set"});
    ASSERT_GT(pid, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "started its new instance and quit through the event loop";

    std::string expected;
    for (const auto& argument : arguments) {
        expected.append(argument).push_back('\0');
    }
    expected.append("kept as set").push_back('\0');
    EXPECT_EQ(test::readFile(folder / "run-1"), expected);
    // The new instance runs on by itself; it is done once its record is whole.
    EXPECT_TRUE(test::processEventsUntil([&] { return test::readFile(folder / "run-2") == expected; }))
        << test::readFile(folder / "run-2").value_or("(no second run)");
    EXPECT_FALSE(test::readFile(folder / "shell-ran"));
}

TEST(LinuxApplicationRelaunch, CommandLineArgumentsDropTheProgramNameAndKeepEmptyOnes) {
    using namespace std::string_literals;
    EXPECT_EQ(LinuxApplication::commandLineArguments("/usr/bin/velto\0--a b\0\0c\0"s),
              (std::vector<std::string>{"--a b", "", "c"}));
    EXPECT_EQ(LinuxApplication::commandLineArguments("/usr/bin/velto\0"s), std::vector<std::string>{});
    EXPECT_EQ(LinuxApplication::commandLineArguments(""), std::vector<std::string>{});
}
