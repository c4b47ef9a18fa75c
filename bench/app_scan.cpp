// How long one application scan takes over a generated tree of 2,000 application bundles with real
// property lists (half XML, half binary, each with the keys a real bundle carries), spread over three search
// folders and their plain subfolders, next to folders the walk must not enter: on one thread reading every
// bundle, and as the indexer scans (on the runner's threads, a rescan reading only changed bundles).

#include "Index/AppIndexer.hpp"
#include "Platform/Sim/SimPlatform.hpp"

#include <benchmark/benchmark.h>

#include "Platform/Linux/LinuxBundles.hpp"

#include <plist/plist.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

using namespace velto;

namespace {

constexpr int bundleCount = 2000;

plist_t string(const std::string& s) {
    return plist_new_string(s.c_str());
}

// An information dictionary of the size and shape of a real application's.
plist_t infoDictionary(int n) {
    plist_t dict = plist_new_dict();
    auto name = fmt::format("Application {:04d}", n);
    plist_dict_set_item(dict, "CFBundleName", string(name));
    if (n % 3 == 0) {
        plist_dict_set_item(dict, "CFBundleDisplayName", string(name + " Pro"));
    }
    plist_dict_set_item(dict, "CFBundleIdentifier", string(fmt::format("com.example.app{:04d}", n)));
    plist_dict_set_item(dict, "CFBundleExecutable", string(fmt::format("App{:04d}", n)));
    plist_dict_set_item(dict, "CFBundlePackageType", string("APPL"));
    plist_dict_set_item(dict, "CFBundleShortVersionString", string("4.2.1"));
    plist_dict_set_item(dict, "CFBundleVersion", string(fmt::format("{}", 1000 + n)));
    plist_dict_set_item(dict, "CFBundleIconFile", string("AppIcon"));
    plist_dict_set_item(dict, "CFBundleInfoDictionaryVersion", string("6.0"));
    plist_dict_set_item(dict, "CFBundleDevelopmentRegion", string("en"));
    plist_dict_set_item(dict, "LSMinimumSystemVersion", string("12.0"));
    plist_dict_set_item(dict, "LSApplicationCategoryType", string("public.app-category.productivity"));
    plist_dict_set_item(dict, "NSHighResolutionCapable", plist_new_bool(1));
    plist_dict_set_item(dict, "NSHumanReadableCopyright",
                        string("Copyright 2024 Example. All rights reserved."));
    plist_dict_set_item(dict, "NSPrincipalClass", string("NSApplication"));
    plist_dict_set_item(dict, "NSMainNibFile", string("MainMenu"));
    if (n % 50 == 0) {
        plist_dict_set_item(dict, "LSUIElement", plist_new_bool(1)); // listed: not a system bundle
    }
    plist_t types = plist_new_array();
    for (int t = 0; t < 4; ++t) {
        plist_t type = plist_new_dict();
        plist_dict_set_item(type, "CFBundleTypeName", string(fmt::format("Document {}", t)));
        plist_dict_set_item(type, "CFBundleTypeRole", string("Editor"));
        plist_t extensions = plist_new_array();
        plist_array_append_item(extensions, string(fmt::format("ex{}", t)));
        plist_array_append_item(extensions, string(fmt::format("ext{}", t)));
        plist_dict_set_item(type, "CFBundleTypeExtensions", extensions);
        plist_dict_set_item(type, "LSHandlerRank", string("Owner"));
        plist_array_append_item(types, type);
    }
    plist_dict_set_item(dict, "CFBundleDocumentTypes", types);
    return dict;
}

std::string encoded(int n) {
    plist_t dict = infoDictionary(n);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (n % 2 == 0) {
        plist_to_xml(dict, &bytes, &length);
    } else {
        plist_to_bin(dict, &bytes, &length);
    }
    std::string result(bytes, length);
    if (n % 2 == 0) {
        plist_to_xml_free(bytes);
    } else {
        plist_to_bin_free(bytes);
    }
    plist_free(dict);
    return result;
}

// Three search folders: most bundles directly in the first, the rest in plain subfolders one and two levels
// down; beside them a folder with a dotted name, a hidden folder and a bundle's own insides.
std::vector<std::string> makeTree(FileSystem& fs, const std::string& root) {
    std::vector<std::string> folders{root + "/Applications", root + "/Applications/Utilities",
                                     root + "/home/Apps"};
    for (const auto& folder : folders) {
        fs.createDirectories(folder);
    }
    for (int n = 0; n < bundleCount; ++n) {
        std::string folder;
        if (n < 1200) {
            folder = folders[0];
        } else if (n < 1500) {
            folder = folders[0] + fmt::format("/Group {}", n % 10);
        } else if (n < 1700) {
            folder = folders[1];
        } else if (n < 1900) {
            folder = folders[2] + fmt::format("/Suite {}/Tools", n % 5);
        } else {
            folder = folders[2];
        }
        auto bundle = fmt::format("{}/App{:04d}.app", folder, n);
        fs.createDirectories(bundle + "/Contents/MacOS");
        fs.createDirectories(bundle + "/Contents/Resources");
        fs.writeFileAtomically(bundle + "/Contents/Info.plist", encoded(n));
    }
    fs.createDirectories(folders[0] + "/Tools 2.0/Skipped.app/Contents");
    fs.createDirectories(folders[0] + "/.hidden/Skipped.app/Contents");
    return folders;
}

struct Fixture {
    SimPlatform sim;
    LinuxBundles reader;
    std::vector<std::string> folders;
    Fixture() {
        sim.bundles().setFallback(&reader);
        folders = makeTree(sim.fileSystem(), sim.fileSystem().root());
    }
};

void BM_ScanSynchronously(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        auto result = AppIndexer::scanSynchronously(fixture.folders);
        if (result.applications.size() != bundleCount) {
            state.SkipWithError("the scan did not find every bundle");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["bundles"] = bundleCount;
}
BENCHMARK(BM_ScanSynchronously)->Unit(benchmark::kMillisecond);

// As many threads as the Linux platform's userInitiated runner has.
constexpr int runnerThreads = 8;

// One scan as the controller sees it: the walk and the reads on the runner's threads, the items completed on
// the main thread.
void scan(Fixture& fixture, AppIndexer& indexer, benchmark::State& state, int threads = runnerThreads) {
    indexer.rescan();
    fixture.sim.simRunner(RunnerKind::userInitiated).runAllConcurrently(threads);
    fixture.sim.runUntilIdle();
    if (indexer.items().size() != bundleCount) {
        state.SkipWithError("the scan did not list every bundle");
    }
}

// The first scan of an indexer: every bundle read.
void BM_FirstScan(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        AppIndexer indexer;
        indexer.configure(fixture.folders);
        scan(fixture, indexer, state);
    }
}
BENCHMARK(BM_FirstScan)->Unit(benchmark::kMillisecond);

// Every later scan while no bundle changed, on the runner's threads and on one (what skipping the unchanged
// bundles alone saves).
void BM_Rescan(benchmark::State& state) {
    Fixture fixture;
    AppIndexer indexer;
    indexer.configure(fixture.folders);
    const auto threads = static_cast<int>(state.range(0));
    scan(fixture, indexer, state, threads);
    for (auto _ : state) {
        scan(fixture, indexer, state, threads);
    }
}
BENCHMARK(BM_Rescan)->ArgName("threads")->Arg(runnerThreads)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
