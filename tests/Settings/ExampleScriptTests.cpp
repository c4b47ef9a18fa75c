#include "Settings/ExampleScript.hpp"

#include "App/VeltoController.hpp"
#include "Index/ScriptsIndex.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace velto;

TEST(ExampleScriptTest, TheTextIsNineteenLinesForBash) {
    const std::string& text = ExampleScript::text();
    EXPECT_EQ(text.size(), 620u); // 615 characters: the dash, the hand and its bytes
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.rfind("#!/bin/bash\n", 0), 0u);
}

// The script as a stock Debian runs it: bash is always there.
TEST(ExampleScriptTest, ItRunsWithTheSystemsBash) {
    const auto file = std::filesystem::temp_directory_path() / "velto-hello-velto-test";
    {
        std::ofstream out(file);
        out << ExampleScript::text();
    }
    std::filesystem::permissions(file, std::filesystem::perms(0755));
    auto run = [&](const std::string& argument) {
        std::string command = file.string() + (argument.empty() ? "" : " '" + argument + "'");
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe)) {
                output += buffer;
            }
            EXPECT_EQ(::pclose(pipe), 0);
        }
        return output;
    };
    EXPECT_EQ(run(""), "Hello from Velto!\n");
    EXPECT_EQ(run("Ada"), "Hello, Ada!\n");
    std::filesystem::remove(file);
}

TEST(ExampleScriptTest, WrittenOnlyWhenAbsentThenRevealedAndScanned) {
    SimPlatform sim;
    VeltoController controller;
    const std::string path = ExampleScript::path();
    EXPECT_EQ(path, ScriptsIndex::directory() + "/hello-velto");

    ExampleScript::add(controller);
    sim.runUntilIdle();
    auto attributes = sim.fileSystem().attributes(path);
    EXPECT_TRUE(attributes.isRegularFile);
    EXPECT_EQ(attributes.permissions, 0755u);
    EXPECT_EQ(sim.fileSystem().readFile(path), ExampleScript::text());
    ASSERT_EQ(controller.scripts().commands().get().size(), 1u);
    EXPECT_EQ(controller.scripts().commands().get()[0].name, "Hello Velto");
    EXPECT_EQ(controller.scripts().commands().get()[0].keyword, std::optional<std::string>("hello"));
    EXPECT_EQ(sim.workspace().revealed, std::vector<std::vector<std::string>>{{path}});

    // An edited copy that is no longer executable stays as the user left it.
    ASSERT_TRUE(sim.fileSystem().writeFileAtomically(path, "#!/bin/sh\necho mine\n"));
    ASSERT_TRUE(sim.fileSystem().setPermissions(path, 0600));
    ExampleScript::add(controller);
    sim.runUntilIdle();
    EXPECT_EQ(sim.fileSystem().readFile(path), "#!/bin/sh\necho mine\n");
    EXPECT_EQ(sim.fileSystem().attributes(path).permissions, 0600u);
    EXPECT_EQ(sim.workspace().revealed.size(), 2u);
}
