#include "Platform/Linux/LinuxUserDefaults.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"
#include "Platform/Linux/PropertyListCoding.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velto {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

const std::string standardDomain = "app.velto.Velto";

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What the domain's file holds now, read as the next start would.
std::optional<PropertyDictionary> fileContents(const std::string& path) {
    auto bytes = test::readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    auto value = PropertyListCoding::decode(*bytes);
    if (!value || !value->isDictionary()) {
        return std::nullopt;
    }
    return *value->asDictionary();
}

PropertyData bytes(std::initializer_list<std::uint8_t> list) {
    return PropertyData{std::vector<std::uint8_t>(list)};
}

TEST(LinuxUserDefaultsStorage, EveryValueTypeSurvivesANewStore) {
    TemporaryFolder folder;
    const std::vector<std::pair<std::string, PropertyValue>> values = {
        {"true", true},
        {"false", false},
        {"zero", 0},
        {"negative", std::int64_t{-42}},
        {"largest", std::numeric_limits<std::int64_t>::max()},
        {"smallest", std::numeric_limits<std::int64_t>::min()},
        {"real", 0.1},
        {"pi", 3.141592653589793},
        {"huge", 1e300},
        {"tiny", -2.5e-300},
        {"whole real", 16.0},
        {"text", "Hello, w\xC3\xB6rld \xF0\x9F\x98\x80"},
        {"markup", "<key>&amp; \"quoted\" 'single' </plist>"},
        {"empty text", ""},
        {"lines", "one\ntwo\r\n\tthree  "},
        {"data", bytes({0x00, 0x01, 0xFF, 0xFE, 0x7F})},
        {"empty data", PropertyData{}},
        {"date", PropertyDate{1'700'000'000}},
        {"old date", PropertyDate{946'684'800}}, // before the property list's own origin
        {"array", PropertyArray{1, "two", 3.5, PropertyArray{}, PropertyDictionary{}}},
        {"dictionary",
         PropertyDictionary{{"nested", PropertyDictionary{{"deeper", PropertyArray{true, false}}}},
                            {"", "empty key"}}},
        {"key with <markup> & spaces", 1},
        {"usage.records", bytes({'{', '"', 'a', '"', ':', '1', '}'})},
    };
    {
        LinuxUserDefaults defaults(folder.path(), standardDomain);
        for (const auto& [key, value] : values) {
            defaults.set(key, value);
        }
        EXPECT_FALSE(defaults.hasUnsavedChanges());
    }
    LinuxUserDefaults reopened(folder.path(), standardDomain);
    for (const auto& [key, value] : values) {
        auto read = reopened.object(key);
        ASSERT_TRUE(read.has_value()) << key;
        EXPECT_EQ(*read, value) << key;
        EXPECT_EQ(read->value.index(), value.value.index()) << key;
    }
}

TEST(LinuxUserDefaultsStorage, RemoveAndOverwritePersist) {
    TemporaryFolder folder;
    {
        LinuxUserDefaults defaults(folder.path(), standardDomain);
        defaults.set("kept", "old");
        defaults.set("gone", 1);
        defaults.set("kept", "new");
        defaults.remove("gone");
        defaults.remove("never there");
    }
    LinuxUserDefaults reopened(folder.path(), standardDomain);
    EXPECT_EQ(reopened.object("kept"), PropertyValue("new"));
    EXPECT_FALSE(reopened.object("gone"));
}

TEST(LinuxUserDefaultsStorage, RegisteredDefaultsAnswerButAreNeverWritten) {
    TemporaryFolder folder;
    LinuxUserDefaults defaults(folder.path(), standardDomain);
    defaults.registerDefaults({{"maximumResults", 8}, {"activation", "rightCommand"}});
    EXPECT_EQ(defaults.object("maximumResults"), PropertyValue(8));
    EXPECT_EQ(defaults.integer("maximumResults"), 8);
    EXPECT_TRUE(defaults.hasValue("activation"));
    // Nothing set yet: no file at all.
    EXPECT_FALSE(fs::exists(defaults.domainPath(standardDomain)));

    defaults.set("activation", "rightOption");
    EXPECT_EQ(defaults.object("activation"), PropertyValue("rightOption"));
    auto stored = fileContents(defaults.domainPath(standardDomain));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (PropertyDictionary{{"activation", "rightOption"}}));

    // Removing the stored value uncovers the registered one again.
    defaults.remove("activation");
    EXPECT_EQ(defaults.object("activation"), PropertyValue("rightCommand"));
    EXPECT_EQ(fileContents(defaults.domainPath(standardDomain)), PropertyDictionary{});
}

TEST(LinuxUserDefaultsStorage, EveryWriteLeavesOneCompleteFileAndNoTemporaryOne) {
    TemporaryFolder folder;
    LinuxUserDefaults defaults(folder.path(), standardDomain);
    PropertyDictionary expected;
    for (int i = 0; i < 40; ++i) {
        std::string key = "key" + std::to_string(i % 7);
        PropertyValue value = PropertyArray{i, std::string(static_cast<std::size_t>(i) * 100, 'x')};
        defaults.set(key, value);
        expected[key] = value;
        if (i % 5 == 4) {
            defaults.remove(key);
            expected.erase(key);
        }
        ASSERT_EQ(fileContents(defaults.domainPath(standardDomain)), expected) << i;
        ASSERT_EQ(folderNames(folder.path()), std::vector<std::string>{standardDomain + ".plist"}) << i;
    }
}

// Makes every write past a few bytes fail, as a full disk would, for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(LinuxUserDefaultsStorage, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    TemporaryFolder folder;
    LinuxUserDefaults defaults(folder.path(), standardDomain);
    defaults.set("searchEngine", "duckDuckGo");
    const std::string path = defaults.domainPath(standardDomain);
    auto before = test::readFile(path);
    ASSERT_TRUE(before);
    {
        FileSizeLimit limit(before->size() + 64);
        defaults.set("query.history", PropertyArray(2000, PropertyValue("a long enough query")));
    }
    // The file is the old one, byte for byte, and nothing half-written lies next to it.
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{standardDomain + ".plist"});
    // This run goes on with what it set; the next successful write stores it too.
    EXPECT_TRUE(defaults.hasUnsavedChanges());
    EXPECT_TRUE(defaults.object("query.history"));
    defaults.set("fontSize", 16.0);
    EXPECT_FALSE(defaults.hasUnsavedChanges());
    LinuxUserDefaults reopened(folder.path(), standardDomain);
    EXPECT_EQ(reopened.object("searchEngine"), PropertyValue("duckDuckGo"));
    EXPECT_EQ(reopened.object("fontSize"), PropertyValue(16.0));
    ASSERT_TRUE(reopened.object("query.history"));
    EXPECT_EQ(reopened.object("query.history")->asArray()->size(), 2000u);
}

TEST(LinuxUserDefaultsStorage, ARepeatedSetAfterAFailedWriteIsWrittenAgain) {
    TemporaryFolder folder;
    LinuxUserDefaults defaults(folder.path(), standardDomain);
    defaults.set("a", 1);
    {
        FileSizeLimit limit(10);
        defaults.set("b", "value");
    }
    // The same value again is no change in memory, but the file still lacks it.
    defaults.set("b", "value");
    EXPECT_EQ(fileContents(defaults.domainPath(standardDomain)),
              (PropertyDictionary{{"a", 1}, {"b", "value"}}));
}

TEST(LinuxUserDefaultsCorruption, AnUnreadableFileIsSetAsideAndOtherDomainsStayIntact) {
    TemporaryFolder folder;
    const std::string otherDomain = "com.example.other";
    {
        LinuxUserDefaults other(folder.path(), otherDomain);
        other.set("AppleSymbolicHotKeys", PropertyDictionary{{"64", PropertyDictionary{{"enabled", true}}}});
    }
    const std::string otherPath = folder / (otherDomain + ".plist");
    auto otherBefore = test::readFile(otherPath);
    ASSERT_TRUE(otherBefore);

    const std::vector<std::string> corruptions = {
        "not a property list at all",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>cut off he",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>no dictionary</string></array></plist>",
        std::string("bplist00\0\0\0", 11),
        "",
    };
    for (const auto& corrupt : corruptions) {
        const std::string path = folder / (standardDomain + ".plist");
        test::writeFile(path, corrupt);
        LinuxUserDefaults defaults(folder.path(), standardDomain);
        EXPECT_FALSE(defaults.object("a")) << corrupt;

        // The unreadable file now sits under a name of its own, byte for byte.
        std::vector<std::string> setAside;
        for (const auto& name : folderNames(folder.path())) {
            if (name.rfind(standardDomain + ".plist.corrupt-", 0) == 0 &&
                test::readFile(folder / name) == corrupt) {
                setAside.push_back(name);
            }
        }
        EXPECT_EQ(setAside.size(), 1u) << corrupt;
        EXPECT_FALSE(fs::exists(path)) << corrupt;

        // The domain starts empty and is written afresh; the other domain is untouched and readable.
        defaults.set("a", "fresh");
        EXPECT_EQ(fileContents(path), (PropertyDictionary{{"a", "fresh"}}));
        EXPECT_EQ(test::readFile(otherPath), otherBefore);
        auto hotkeys = defaults.object(otherDomain, "AppleSymbolicHotKeys");
        ASSERT_TRUE(hotkeys) << corrupt;
        EXPECT_TRUE(hotkeys->find("64"));
        fs::remove(path);
    }
    // Set aside within the same second, none overwrote another.
    std::size_t copies = 0;
    for (const auto& name : folderNames(folder.path())) {
        copies += name.rfind(standardDomain + ".plist.corrupt-", 0) == 0;
    }
    EXPECT_EQ(copies, corruptions.size());
}

TEST(LinuxUserDefaultsDomains, OtherDomainsAreReadFreshAndNeverWritten) {
    TemporaryFolder folder;
    LinuxUserDefaults defaults(folder.path(), standardDomain);
    const std::string otherDomain = "com.example.finder";
    EXPECT_FALSE(defaults.object(otherDomain, "AppleShowAllFiles"));

    // Written by someone else after start-up: seen at once.
    auto xml = PropertyListCoding::encodeXML(PropertyDictionary{{"AppleShowAllFiles", true}});
    ASSERT_TRUE(xml);
    test::writeFile(folder / (otherDomain + ".plist"), *xml);
    EXPECT_EQ(defaults.object(otherDomain, "AppleShowAllFiles"), PropertyValue(true));
    EXPECT_FALSE(defaults.object(otherDomain, "missing"));

    // A corrupt file of another domain reads as absent and stays where it is.
    test::writeFile(folder / "com.example.broken.plist", "garbage");
    EXPECT_FALSE(defaults.object("com.example.broken", "key"));
    EXPECT_EQ(test::readFile(folder / "com.example.broken.plist"), std::string("garbage"));
    EXPECT_EQ(folderNames(folder.path()),
              (std::vector<std::string>{"com.example.broken.plist", otherDomain + ".plist"}));
}

TEST(LinuxUserDefaultsDomains, NamesThatLeaveTheFolderAreRefused) {
    TemporaryFolder folder;
    fs::create_directories(folder / "defaults");
    auto xml = PropertyListCoding::encodeXML(PropertyDictionary{{"key", "outside"}});
    ASSERT_TRUE(xml);
    test::writeFile(folder / "outside.plist", *xml);
    test::writeFile(folder / "defaults/.hidden.plist", *xml);
    LinuxUserDefaults defaults(folder / "defaults", standardDomain);
    const std::vector<std::string> domains = {"../outside", "", ".hidden", "a/b",
                                              std::string("outside\0x", 9)};
    for (const auto& domain : domains) {
        EXPECT_FALSE(defaults.object(domain, "key")) << domain;
        EXPECT_EQ(defaults.domainPath(domain), "") << domain;
    }
}

TEST(LinuxUserDefaultsCorruption, AFileThatCannotBeReadNowStaysAndIsNeverWrittenOver) {
    TemporaryFolder folder;
    {
        LinuxUserDefaults defaults(folder.path(), standardDomain);
        defaults.set("searchEngine", "duckDuckGo");
    }
    const std::string path = folder / (standardDomain + ".plist");
    const auto before = test::readFile(path);
    ASSERT_TRUE(before);
    rlimit previous{};
    ::getrlimit(RLIMIT_NOFILE, &previous);
    std::optional<LinuxUserDefaults> defaults;
    {
        // Every open fails with EMFILE while the store loads, as when the process is out of descriptors.
        rlimit none = previous;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_NOFILE, &none);
        defaults.emplace(folder.path(), standardDomain);
        ::setrlimit(RLIMIT_NOFILE, &previous);
    }
    EXPECT_FALSE(defaults->object("searchEngine"));
    defaults->set("fontSize", 16.0);
    EXPECT_EQ(defaults->object("fontSize"), PropertyValue(16.0));
    EXPECT_TRUE(defaults->hasUnsavedChanges());
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{standardDomain + ".plist"});
}

TEST(LinuxUserDefaultsStorage, ValuesTheFileCannotHoldAreRefusedAndLaterWritesGoOn) {
    TemporaryFolder folder;
    LinuxUserDefaults defaults(folder.path(), standardDomain);
    defaults.set("query", "kept");
    defaults.set("query", std::string("cut\0short", 10));
    defaults.set(std::string("key\0", 4), "x");
    defaults.set("bytes", "\xff");
    EXPECT_EQ(defaults.object("query"), PropertyValue("kept"));
    EXPECT_FALSE(defaults.object("bytes"));
    defaults.set("fontSize", 14.0);
    EXPECT_FALSE(defaults.hasUnsavedChanges());
    EXPECT_EQ(fileContents(defaults.domainPath(standardDomain)),
              (PropertyDictionary{{"query", "kept"}, {"fontSize", 14.0}}));
}

// The id of a process that has exited and been reaped.
pid_t goneProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(LinuxUserDefaultsStorage, TemporaryFilesOfDeadWritersAreRemovedAtLoad) {
    TemporaryFolder folder;
    const std::string prefix = "." + standardDomain + ".plist.tmp-";
    const std::string abandoned = prefix + std::to_string(goneProcess()) + "-1a2b-0";
    const std::string live = prefix + std::to_string(::getppid()) + "-1a2b-0";
    const std::string other = ".com.example.other.plist.tmp-" + std::to_string(goneProcess()) + "-1-0";
    for (const auto& name : {abandoned, live, other}) {
        test::writeFile(folder / name, "<?xml version=\"1.0\"?><plist><dict><key>half");
    }
    LinuxUserDefaults defaults(folder.path(), standardDomain);
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{live, other}));
}

TEST(LinuxUserDefaultsStorage, TwoProcessesWritingAtOnceKeepEachOthersKeys) {
    TemporaryFolder folder;
    {
        LinuxUserDefaults defaults(folder.path(), standardDomain);
        defaults.set("shared", "before");
    }
    constexpr int writes = 40;
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (const char* name : {"first", "second"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Both load the same file before either writes, as two overlapping instances do.
            LinuxUserDefaults defaults(folder.path(), standardDomain);
            char byte = 0;
            bool ok = ::write(ready[1], "r", 1) == 1 && ::read(go[0], &byte, 1) == 1;
            for (int i = 0; ok && i < writes; ++i) {
                defaults.set(fmt::format("{}.{}", name, i), i);
            }
            if (std::string(name) == "first") {
                defaults.remove("shared");
            }
            ::_exit(ok && !defaults.hasUnsavedChanges() ? 0 : 1);
        }
        children.push_back(child);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) {
        ::close(fd);
    }
    LinuxUserDefaults reopened(folder.path(), standardDomain);
    for (const char* name : {"first", "second"}) {
        for (int i = 0; i < writes; ++i) {
            EXPECT_EQ(reopened.object(fmt::format("{}.{}", name, i)), PropertyValue(i)) << name << i;
        }
    }
    EXPECT_FALSE(reopened.object("shared"));
}
#if !defined(NDEBUG) || defined(VELTO_SEQUENCE_CHECKS)
TEST(LinuxUserDefaultsDeathTest, ChangesOffTheMainThreadAbort) {
    TemporaryFolder folder;
    LinuxUserDefaults defaults(folder.path(), "app.velto.Velto");
    defaults.set("a", 1);
    EXPECT_DEATH(std::thread([&] { defaults.set("a", 2); }).join(), "set called off its owning thread");
    EXPECT_DEATH(std::thread([&] { defaults.remove("a"); }).join(), "remove called off its owning thread");
    EXPECT_EQ(defaults.object("a"), PropertyValue(1));
}
#endif

} // namespace
} // namespace velto
