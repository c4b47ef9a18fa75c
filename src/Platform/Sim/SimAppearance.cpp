#include "Platform/Sim/SimAppearance.hpp"

#include "Platform/Platform.hpp"
#include "Platform/Sim/SimToolRuns.hpp"
#include "Support/Shell.hpp"

namespace velto {

namespace {

constexpr const char* finderDomain = "com.apple.finder";
constexpr const char* showAllFilesKey = "AppleShowAllFiles";

} // namespace

void SimAppearance::toggleDarkMode(ServiceCompletion completion) {
    SimToolRuns::runScript(
        "tell application \"System Events\" to tell appearance preferences to set dark mode to not dark mode",
        std::move(completion));
}

void SimAppearance::toggleHiddenFiles(ServiceCompletion completion) {
    Shell::run(preferencesTool, {"read", finderDomain, showAllFilesKey},
               [completion = std::move(completion)](Shell::Result read) mutable {
                   // A key never written reads as nothing, which counts as hidden.
                   const bool shown = read.output == "1" || read.output == "YES" || read.output == "true";
                   Shell::run(preferencesTool,
                              {"write", finderDomain, showAllFilesKey, "-bool", shown ? "false" : "true"},
                              [completion = std::move(completion)](Shell::Result) mutable {
                                  platform().housekeeping().restartFileManager(std::move(completion));
                              });
               });
}

} // namespace velto
