// The real program started over hostile files in the places it reads at start: it must keep running, stay
// within its memory and quit cleanly on SIGTERM.
#include "Platform/Linux/BinaryPropertyList.hpp"
#include "Platform/Linux/LinuxTestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velto {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    test::writeFile(path.string(), contents);
}

// A bundle in the user's applications folder, its information list given.
void writeBundle(const std::string& home, const std::string& name, const std::string& infoList) {
    writeFile(fs::path(home) / "Applications" / (name + ".app") / "Contents/Info.plist", infoList);
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// The peak resident size of a running process, in kilobytes; 0 when it cannot be read.
long peakResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

bool hasExited(pid_t pid, int* status) {
    return ::waitpid(pid, status, WNOHANG) == pid;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true; // the sanitizer's own memory makes the figure meaningless
#else
constexpr bool sanitized = false;
#endif

// Starts velto offscreen in the folder's home, lets it run through its start and scans, then asks it to
// quit. Asserts it ran all along, stayed under 400 MB and ended with status 0.
void runVeltoIn(const TemporaryFolder& folder) {
#ifndef VELTO_BINARY
    GTEST_SKIP() << "the velto program is not built";
#else
    const std::string home = folder / "home";
    fs::create_directories(folder / "run");
    fs::permissions(folder / "run", fs::perms::owner_all);
    std::vector<std::string> environment = {
        "HOME=" + home,
        "XDG_CONFIG_HOME=" + home + "/.config",
        "XDG_DATA_HOME=" + home + "/.local/share",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_DATA_DIRS=" + folder / "share",
        "XDG_RUNTIME_DIR=" + folder / "run",
        "PATH=/usr/bin:/bin",
        "LANG=C.UTF-8",
    };
    const std::string log = folder / "velto.log";
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(output, 0);
    const int pid = test::spawnProcess({VELTO_BINARY}, environment, {}, output);
    ::close(output);
    ASSERT_GT(pid, 0);

    // Started once it has registered its instance; then its scans run over the hostile files.
    int status = 0;
    bool exited = false;
    const auto registered = [&] {
        std::error_code error;
        return fs::exists(folder / "run/velto", error) && !fs::is_empty(folder / "run/velto", error);
    };
    const auto watch = [&](std::chrono::milliseconds limit, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end && !(exited = hasExited(pid, &status)) && !done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    watch(std::chrono::seconds(30), registered);
    EXPECT_FALSE(exited) << test::readFile(log).value_or("");
    if (!exited) {
        EXPECT_TRUE(registered());
        watch(std::chrono::seconds(3), [] { return false; });
        EXPECT_FALSE(exited) << test::readFile(log).value_or("");
    }
    if (!exited) {
        const long peak = peakResidentKilobytes(pid);
        if (!sanitized) {
            EXPECT_LT(peak, 400 * 1024) << "peak resident kilobytes";
        }
        ::kill(pid, SIGTERM);
        watch(std::chrono::seconds(20), [] { return false; });
        if (!exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "velto did not quit on SIGTERM";
            return;
        }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                               << test::readFile(log).value_or("");
#endif
}

TEST(VeltoHostileStart, HostileBundleListsAndStringsLeaveItRunning) {
    TemporaryFolder folder;
    const std::string home = folder / "home";
    writeBundle(home, "NulKey", test::binaryListWithNulKey());
    writeBundle(home, "Expands", test::binaryListThatExpands());
    writeBundle(home, "Deep", test::binaryListNestedTooDeep());
    writeBundle(home, "DeepXml", repeated("<array>", 200000));
    writeBundle(home, "Entities",
                "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"" + std::string(100, 'a') + "\">" +
                    "<!ENTITY b \"" + repeated("&a;", 100) + "\"><!ENTITY c \"" + repeated("&b;", 100) +
                    "\">]><plist><dict><key>CFBundleName</key><string>" + repeated("&c;", 100) +
                    "</string></dict></plist>");
    writeBundle(home, "Strings",
                "<plist><dict><key>CFBundleName</key><string>Strings</string>"
                "<key>CFBundleIdentifier</key><string>com.example.strings</string></dict></plist>");
    writeFile(fs::path(home) / "Applications/Strings.app/Contents/Resources/en.lproj/InfoPlist.strings",
              test::binaryListThatExpands());
    runVeltoIn(folder);
}

TEST(VeltoHostileStart, HostileSettingsFilesLeaveItRunning) {
    for (const auto& settings :
         {test::binaryListWithNulKey(), test::binaryListThatExpands(), test::binaryListNestedTooDeep()}) {
        TemporaryFolder folder;
        const fs::path velto = fs::path(folder / "home") / ".config/velto";
        writeFile(velto / "app.velto.Velto.plist", settings);
        runVeltoIn(folder);
        // It was read, found no settings and set aside whole.
        std::size_t setAside = 0;
        for (const auto& entry : fs::directory_iterator(velto)) {
            setAside += entry.path().filename().string().rfind("app.velto.Velto.plist.corrupt-", 0) == 0 &&
                        test::readFile(entry.path().string()) == settings;
        }
        EXPECT_EQ(setAside, 1u);
    }
}

} // namespace
} // namespace velto
