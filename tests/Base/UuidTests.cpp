#include "Base/Uuid.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velto {
namespace {

TEST(UuidRandom, VersionFourInUpperCaseTextForm) {
    for (int i = 0; i < 100; ++i) {
        const std::string uuid = Uuid::random();
        ASSERT_EQ(uuid.size(), 36u) << uuid;
        EXPECT_TRUE(Uuid::isValid(uuid)) << uuid;
        for (const char c : uuid) {
            EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << uuid;
        }
        EXPECT_EQ(uuid[14], '4') << uuid;
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos) << uuid;
    }
}

TEST(UuidRandom, DistinctAcrossCallsAndThreads) {
    std::vector<std::vector<std::string>> perThread(4);
    std::vector<std::thread> threads;
    for (auto& list : perThread) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 250; ++i) {
                list.push_back(Uuid::random());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> all;
    for (const auto& list : perThread) {
        all.insert(list.begin(), list.end());
    }
    EXPECT_EQ(all.size(), 1000u);
}

TEST(UuidValidity, TextForm) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", true},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"00000000-0000-0000-0000-000000000000", true},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},   // too short
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", false}, // too long
        {"E621E1F8C-36C-495A-93FC-0C247A3E6E5F", false},  // hyphen out of place
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5G", false},  // not hexadecimal
        {"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", false},
        {"E621E1F8C36C495A93FC0C247A3E6E5F", false},
        {"", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(Uuid::isValid(text), valid) << text;
    }
}

} // namespace
} // namespace velto
