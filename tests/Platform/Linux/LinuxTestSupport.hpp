#pragma once
// What the tests of the real platform share: one Qt application object for the whole test program, a
// bounded way to run its event loop, and temporary folders.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velto::test {

// Makes the process's QCoreApplication on first use (on the test's main thread); it lives to the end.
void ensureApplication();

// Runs the Qt event loop until done() answers true or the limit passes; answers done(). The limit only
// keeps a broken test from hanging: nothing is asserted about how long it took.
bool processEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(30));

// A fresh folder under the temporary folder, removed with everything in it at the end of the test.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Starts a program (an absolute path) with exactly this environment, its standard streams on /dev/null (its
// output and errors on `output` when that is given) and the given descriptors left open; its process
// identifier, 0 when it did not start. It is killed when the calling thread ends, so a crashed test leaves
// nothing running.
int spawnProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 const std::vector<int>& keepOpen = {}, int output = -1);
// SIGTERM, then SIGKILL when it has not ended within two seconds; reaps it.
void stopProcess(int pid);

// Test helpers on plain files.
void writeFile(const std::string& path, const std::string& contents);
std::optional<std::string> readFile(const std::string& path);

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace velto::test
