#include "Platform/Linux/JournalLogging.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <syslog.h>

namespace velto {
namespace {

TEST(JournalLoggingLevels, PrioritiesAndNames) {
    struct Case {
        LogLevel level;
        int priority;
        const char* name;
    };
    const std::vector<Case> cases = {
        {LogLevel::debug, LOG_DEBUG, "debug"},
        {LogLevel::info, LOG_INFO, "info"},
        {LogLevel::defaultLevel, LOG_NOTICE, "default"},
        {LogLevel::error, LOG_ERR, "error"},
        {LogLevel::fault, LOG_CRIT, "fault"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JournalLogging::priority(c.level), c.priority) << c.name;
        EXPECT_STREQ(JournalLogging::levelName(c.level), c.name);
    }
}

TEST(JournalLoggingFallback, WithoutAJournalEachMessageIsOneLineOnTheStream) {
    test::TemporaryFolder folder;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&buffer, &size);
    ASSERT_TRUE(stream);
    {
        JournalLogging logging(folder / "no-journal-socket", stream);
        logging.log("app.velto.Velto", "hotkey", LogLevel::error, "Event tap disabled by timeout");
        logging.log("app.velto.Velto", "panel", LogLevel::defaultLevel, "first line\nsecond line");
        logging.log("app.velto.Velto", "windows", LogLevel::fault, "");
    }
    std::fclose(stream);
    std::string written(buffer, size);
    std::free(buffer);
    EXPECT_EQ(written, "velto[hotkey] error: Event tap disabled by timeout\n"
                       "velto[panel] default: first line second line\n"
                       "velto[windows] fault: \n");
}

TEST(JournalLoggingFallback, APathThatIsNoSocketIsNoJournal) {
    test::TemporaryFolder folder;
    test::writeFile(folder / "socket", "");
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&buffer, &size);
    ASSERT_TRUE(stream);
    JournalLogging(folder / "socket", stream).log("app.velto.Velto", "menus", LogLevel::info, "walked");
    std::fclose(stream);
    std::string written(buffer, size);
    std::free(buffer);
    EXPECT_EQ(written, "velto[menus] info: walked\n");
}

} // namespace
} // namespace velto
