#include "Index/ScriptsIndex.hpp"

#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Platform/Platform.hpp"
#include "Support/ScriptRunner.hpp"

#include <algorithm>

namespace velto {

ScriptsIndex::ScriptsIndex() : scans_([this](ScanSerializer::Done done) { performScan(std::move(done)); }) {}

ScriptsIndex::~ScriptsIndex() = default;

std::string ScriptsIndex::directory() {
    return platform().fileSystem().applicationSupportDirectory() + "/Velto/Scripts";
}

void ScriptsIndex::rescan(std::function<void()> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    scans_.enqueue(std::move(completion));
}

void ScriptsIndex::performScan(ScanSerializer::Done done) {
    isScanning_.set(true);
    auto& p = platform();
    postTaskAndReply(
        p.runner(RunnerKind::userInitiated), p.executor(),
        [folder = directory(), locale = p.locale().localeIdentifier()] {
            return scanSynchronously(folder, locale);
        },
        [weak = weakFactory_.getWeakPtr(), done = std::move(done)](ScanResult result) {
            auto* self = weak.get();
            if (!self) {
                return;
            }
            std::vector<LaunchItem> items;
            items.reserve(result.commands.size());
            for (const auto& command : result.commands) {
                items.push_back(item(command, weak));
            }
            self->lastScanSucceeded_ = result.succeeded;
            self->commands_.set(std::move(result.commands));
            self->items_.set(std::move(items));
            self->installWatcherIfNeeded();
            self->isScanning_.set(false);
            done();
        });
}

void ScriptsIndex::installWatcherIfNeeded() {
    // Once installed the watch stays for the life of the index; a folder that could not be watched is
    // tried again after the next scan.
    if (watch_) {
        return;
    }
    watch_ = platform().directoryWatcher().watch(directory(), [weak = weakFactory_.getWeakPtr()] {
        if (auto* self = weak.get()) {
            self->scheduleRescan();
        }
    });
}

void ScriptsIndex::scheduleRescan() {
    debounce_.schedule([weak = weakFactory_.getWeakPtr()] {
        auto* self = weak.get();
        if (!self) {
            return;
        }
        self->rescan([weak] {
            auto* index = weak.get();
            if (index && index->onIndexChanged) {
                index->onIndexChanged();
            }
        });
    });
}

ScriptsIndex::ScanResult ScriptsIndex::scanSynchronously(const std::string& folder,
                                                         const std::string& locale) {
    auto& fileSystem = platform().fileSystem();
    fileSystem.createDirectories(folder); // a failure shows as a folder that cannot be listed
    ScanResult result;
    auto entries = fileSystem.listDirectory(folder);
    if (!entries) {
        result.succeeded = false;
        return result;
    }
    for (const auto& entry : *entries) {
        if (entry.name.empty() || entry.name.front() == '.') {
            continue;
        }
        auto attributes = fileSystem.attributes(entry.path);
        if (!attributes.exists || !attributes.isRegularFile || !attributes.isExecutable) {
            continue;
        }
        // Only the header matters, so a large script (or a compiled program) costs one short read.
        auto head = fileSystem.readFilePrefix(entry.path, headerBytes);
        if (!head || head->empty()) {
            continue;
        }
        // The limit may split a character; the lossy decoding turns its bytes into U+FFFD.
        result.commands.push_back(ScriptCommand::parse(Text::decodeUtf8Lossy(*head), entry.path));
    }
    std::stable_sort(result.commands.begin(), result.commands.end(),
                     [&locale](const ScriptCommand& a, const ScriptCommand& b) {
                         return Text::localizedCaseInsensitiveLess(a.name, b.name, locale);
                     });
    return result;
}

LaunchItem ScriptsIndex::item(const ScriptCommand& command, WeakPtr<ScriptsIndex> index) {
    LaunchItem item;
    item.id = std::string(idPrefix) + command.fileName();
    item.title = command.name;
    item.subtitle = command.detail;
    item.kind = LaunchItem::Kind::script;
    item.icon = command.launcherIcon();
    if (command.keyword) {
        item.keywords.push_back(*command.keyword);
    }
    item.keywords.push_back("script");
    item.accessory = "Script";
    item.isEphemeral = false;
    item.revealURL = command.url;
    item.run = [command, index] {
        // Without a keyword there is nothing to type the argument after, so such a script runs without one.
        if (command.argument == ScriptCommand::Argument::required && command.keyword) {
            if (auto* self = index.get(); self && self->onNeedsArgument) {
                self->onNeedsArgument(command);
            }
            return;
        }
        ScriptRunner::run(command, std::nullopt);
    };
    return item;
}

} // namespace velto
