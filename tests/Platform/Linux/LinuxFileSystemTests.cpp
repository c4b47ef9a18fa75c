#include "Platform/Linux/LinuxFileSystem.hpp"

#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace velto {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TemporaryFolder;

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LinuxFileSystemListing, EntriesWithLinksAndHiddenNames) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    fs::create_directory(folder / "Folder.app");
    test::writeFile(folder / "file.txt", "x");
    test::writeFile(folder / ".hidden", "x");
    fs::create_directory_symlink(folder / "Folder.app", folder / "link to folder");
    fs::create_symlink(folder / "nowhere", folder / "dangling");

    auto listing = files.listDirectory(folder.path());
    ASSERT_TRUE(listing);
    std::sort(listing->begin(), listing->end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    auto entry = [&](std::string name, bool isDirectory, bool isLink) {
        bool hidden = name.front() == '.';
        std::string path = folder / name;
        return DirectoryEntry{std::move(name), path, isDirectory, isLink, hidden};
    };
    const std::vector<DirectoryEntry> expected = {
        entry(".hidden", false, false),  entry("Folder.app", true, false),     entry("dangling", false, true),
        entry("file.txt", false, false), entry("link to folder", false, true),
    };
    EXPECT_EQ(*listing, expected);

    // A trailing slash does not double in the entries' paths.
    auto again = files.listDirectory(folder.path() + "/");
    ASSERT_TRUE(again);
    for (const auto& e : *again) {
        EXPECT_EQ(e.path, folder / e.name);
    }
}

TEST(LinuxFileSystemListing, UnlistableFoldersAnswerNone) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    test::writeFile(folder / "file", "x");
    EXPECT_FALSE(files.listDirectory(folder / "missing"));
    EXPECT_FALSE(files.listDirectory(folder / "file"));
    EXPECT_FALSE(files.listDirectory(""));
    fs::create_directory(folder / "empty");
    auto empty = files.listDirectory(folder / "empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(LinuxFileSystemAttributes, KindsPermissionsAndLinks) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    test::writeFile(folder / "tool", "#!/bin/sh\n");
    ::chmod((folder / "tool").c_str(), 0755);
    test::writeFile(folder / "notes", "12345");
    ::chmod((folder / "notes").c_str(), 0640);
    fs::create_symlink(folder / "tool", folder / "tool link");
    fs::create_symlink(folder / "nowhere", folder / "dangling");

    auto tool = files.attributes(folder / "tool");
    EXPECT_TRUE(tool.exists);
    EXPECT_TRUE(tool.isRegularFile);
    EXPECT_TRUE(tool.isExecutable);
    EXPECT_FALSE(tool.isSymbolicLink);
    EXPECT_EQ(tool.permissions, 0755u);
    EXPECT_EQ(tool.size, 10u);
    auto age = std::chrono::system_clock::now() - tool.modified;
    EXPECT_LT(std::chrono::abs(age), std::chrono::hours(1));

    auto notes = files.attributes(folder / "notes");
    EXPECT_FALSE(notes.isExecutable);
    EXPECT_EQ(notes.permissions, 0640u);
    EXPECT_EQ(notes.size, 5u);

    auto link = files.attributes(folder / "tool link");
    EXPECT_TRUE(link.exists);
    EXPECT_TRUE(link.isSymbolicLink);
    EXPECT_TRUE(link.isRegularFile);
    EXPECT_TRUE(link.isExecutable);

    auto dangling = files.attributes(folder / "dangling");
    EXPECT_FALSE(dangling.exists);
    EXPECT_TRUE(dangling.isSymbolicLink);

    auto dir = files.attributes(folder.path());
    EXPECT_TRUE(dir.exists);
    EXPECT_TRUE(dir.isDirectory);
    EXPECT_FALSE(dir.isRegularFile);
    EXPECT_TRUE(files.isDirectory(folder.path()));

    EXPECT_FALSE(files.exists(folder / "missing"));
    EXPECT_FALSE(files.exists(""));
    EXPECT_EQ(files.resolveSymbolicLinks(folder / "tool link"), folder / "tool");
    EXPECT_FALSE(files.resolveSymbolicLinks(folder / "dangling"));
}

TEST(LinuxFileSystemReading, RegularFilesOnly) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    test::writeFile(folder / "bytes", std::string("a\0b\xFF", 4));
    EXPECT_EQ(files.readFile(folder / "bytes"), std::string("a\0b\xFF", 4));
    test::writeFile(folder / "empty", "");
    EXPECT_EQ(files.readFile(folder / "empty"), std::string());
    EXPECT_FALSE(files.readFile(folder / "missing"));
    EXPECT_FALSE(files.readFile(folder.path()));
    // A named pipe with no writer would block a reader for ever.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(files.readFile(folder / "pipe"));
}

TEST(LinuxFileSystemReading, PrefixesStopAtTheLimit) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    std::string large;
    for (int i = 0; large.size() < 200000; ++i) {
        large += std::to_string(i) + ",";
    }
    test::writeFile(folder / "large", large);
    test::writeFile(folder / "short", std::string("a\0b", 3));
    test::writeFile(folder / "empty", "");
    fs::create_symlink(folder / "short", folder / "link");
    struct Case {
        const char* file;
        std::size_t maxBytes;
        std::string expected;
    };
    const Case cases[] = {
        {"large", 4096, large.substr(0, 4096)},
        {"large", 100000, large.substr(0, 100000)}, // more than one read
        {"large", large.size() + 10, large},
        {"large", 0, ""},
        {"short", 4096, std::string("a\0b", 3)},
        {"short", 2, std::string("a\0", 2)},
        {"link", 4096, std::string("a\0b", 3)},
        {"empty", 4096, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.readFilePrefix(folder / c.file, c.maxBytes), c.expected)
            << c.file << " " << c.maxBytes;
    }
    EXPECT_FALSE(files.readFilePrefix(folder / "missing", 4096));
    EXPECT_FALSE(files.readFilePrefix(folder.path(), 4096));
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(files.readFilePrefix(folder / "pipe", 4096));
}

TEST(LinuxFileSystemWriting, AtomicWriteReplacesWholeAndKeepsPermissions) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    const std::string path = folder / "hello-velto";
    ASSERT_TRUE(files.writeFileAtomically(path, "first"));
    EXPECT_EQ(test::readFile(path), std::string("first"));
    ASSERT_TRUE(files.setPermissions(path, 0750));
    ASSERT_TRUE(files.writeFileAtomically(path, std::string(100000, 'z')));
    EXPECT_EQ(test::readFile(path), std::string(100000, 'z'));
    EXPECT_EQ(files.attributes(path).permissions, 0750u);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"hello-velto"});

    // Into a missing folder nothing is written and nothing is created.
    EXPECT_FALSE(files.writeFileAtomically(folder / "missing/file", "x"));
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"hello-velto"});
}

TEST(LinuxFileSystemWriting, AWriteThroughALinkUpdatesItsTarget) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    fs::create_directory(folder / "dotfiles");
    test::writeFile(folder / "dotfiles/settings", "old");
    fs::create_symlink(folder / "dotfiles/settings", folder / "settings");
    ASSERT_TRUE(files.writeFileAtomically(folder / "settings", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "settings"));
    EXPECT_EQ(test::readFile(folder / "dotfiles/settings"), std::string("new"));
}

TEST(LinuxFileSystemWriting, FolderCreationMovesAndRemovals) {
    TemporaryFolder folder;
    LinuxFileSystem files;
    EXPECT_TRUE(files.createDirectories(folder / "Velto/Scripts/deeper"));
    EXPECT_TRUE(files.isDirectory(folder / "Velto/Scripts/deeper"));
    EXPECT_TRUE(files.createDirectories(folder / "Velto/Scripts"));
    test::writeFile(folder / "file", "x");
    EXPECT_FALSE(files.createDirectories(folder / "file"));
    EXPECT_FALSE(files.createDirectories(folder / "file/below"));

    EXPECT_TRUE(files.moveItem(folder / "file", folder / "Velto/moved"));
    EXPECT_FALSE(files.exists(folder / "file"));
    EXPECT_TRUE(files.exists(folder / "Velto/moved"));
    EXPECT_FALSE(files.moveItem(folder / "missing", folder / "elsewhere"));
    EXPECT_TRUE(files.removeFile(folder / "Velto/moved"));
    EXPECT_FALSE(files.removeFile(folder / "Velto/moved"));
    EXPECT_TRUE(files.removeFile(folder / "Velto/Scripts/deeper"));
    EXPECT_FALSE(files.setPermissions(folder / "missing", 0755));
}

TEST(LinuxFileSystemFolders, FromTheEnvironment) {
    LinuxFileSystem files;
    {
        ScopedEnvironment home("HOME", std::string("/home/someone/"));
        ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
        ScopedEnvironment tmp("TMPDIR", std::nullopt);
        EXPECT_EQ(files.homeDirectory(), "/home/someone");
        EXPECT_EQ(files.applicationSupportDirectory(), "/home/someone/.local/share");
        EXPECT_EQ(files.temporaryDirectory(), "/tmp");
    }
    {
        ScopedEnvironment home("HOME", std::string("/home/someone"));
        ScopedEnvironment data("XDG_DATA_HOME", std::string("/data/here"));
        ScopedEnvironment tmp("TMPDIR", std::string("/var/tmp/"));
        EXPECT_EQ(files.applicationSupportDirectory(), "/data/here");
        EXPECT_EQ(files.temporaryDirectory(), "/var/tmp");
    }
    {
        // Relative values are ignored; without $HOME the user database answers.
        ScopedEnvironment home("HOME", std::nullopt);
        ScopedEnvironment data("XDG_DATA_HOME", std::string("relative/data"));
        EXPECT_FALSE(files.homeDirectory().empty());
        EXPECT_EQ(files.homeDirectory().front(), '/');
        EXPECT_EQ(files.applicationSupportDirectory(),
                  (files.homeDirectory() == "/" ? "" : files.homeDirectory()) + "/.local/share");
    }
}

} // namespace
} // namespace velto
