#include "Index/AppIndexer.hpp"

#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Index/PathDisplay.hpp"
#include "Index/PathText.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <unordered_set>

namespace velto {

namespace {

// What a bundle's name loses at its ends: whitespace, line breaks, control and format characters (a stray
// byte-order mark or direction mark in a hand-edited property list).
bool isTrimmedFromName(char32_t scalar) {
    return Text::isWhitespaceOrNewline(scalar) || Text::isControlOrFormat(scalar);
}

std::string trimmedName(const std::string& name) {
    auto scalars = Text::toUtf32(name);
    std::size_t begin = 0;
    std::size_t end = scalars.size();
    while (begin < end && isTrimmedFromName(scalars[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmedFromName(scalars[end - 1])) {
        --end;
    }
    return Text::fromUtf32(std::u32string_view(scalars).substr(begin, end - begin));
}

bool hasAlphanumeric(const std::string& text) {
    auto scalars = Text::toUtf32(text);
    return std::any_of(scalars.begin(), scalars.end(), Text::isAlphanumeric);
}

const std::string* stringValue(const PropertyDictionary& dictionary, const char* key) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : it->second.asString();
}

const PropertyValue* value(const PropertyDictionary& dictionary, const char* key) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &it->second;
}

// A plain folder: a real directory (not a link to one) whose name has no extension. Bundles and folders such
// as "Tools 2.0" are never entered.
bool isPlainFolder(const DirectoryEntry& entry) {
    return entry.isDirectory && !entry.isSymbolicLink && PathText::extension(entry.name).empty();
}

// Exactly "app": an "X.APP" is no candidate.
bool isCandidate(const DirectoryEntry& entry) {
    return PathText::extension(entry.name) == "app";
}

bool isHidden(const DirectoryEntry& entry) {
    return !entry.name.empty() && entry.name.front() == '.';
}

// A path that may be an application, in the order found. Of the candidates with the same standardized path
// the first that is an application wins; the first of them is always read.
struct Candidate {
    std::string path;
    std::string key; // the standardized path
    bool firstOfKey = false;
};

struct Candidates {
    std::vector<Candidate> list;
    bool succeeded = true;

    void add(const std::string& path) { list.push_back({path, PathText::standardized(path), false}); }
};

void walk(const std::string& folder, int depth, Candidates& found);

// A folder's bundles, and those of its plain subfolders, which are subfolderDepth below a search folder.
void addEntries(const std::vector<DirectoryEntry>& entries, int subfolderDepth, Candidates& found) {
    for (const auto& entry : entries) {
        if (isHidden(entry)) {
            continue;
        }
        if (isCandidate(entry)) {
            found.add(entry.path);
        } else if (isPlainFolder(entry)) {
            walk(entry.path, subfolderDepth, found);
        }
    }
}

void walk(const std::string& folder, int depth, Candidates& found) {
    if (depth > AppIndexer::maximumDepth) {
        return;
    }
    if (auto entries = platform().fileSystem().listDirectory(folder)) {
        addEntries(*entries, depth + 1, found);
    }
}

// Lists the folders, then Finder, then the platform's other applications.
Candidates gather(const std::vector<std::string>& directories) {
    auto& p = platform();
    auto& fileSystem = p.fileSystem();
    Candidates found;
    for (const auto& directory : directories) {
        auto entries = fileSystem.listDirectory(directory);
        if (!entries) {
            // A folder that is not there holds no applications; one that is there but cannot be read hides
            // the applications it holds.
            if (fileSystem.exists(directory)) {
                found.succeeded = false;
            }
            continue;
        }
        addEntries(*entries, AppIndexer::startDepth, found);
    }
    found.add(AppIndexer::finderPath);
    for (const auto& path : p.bundles().platformApplicationPaths()) {
        found.add(path);
    }
    std::unordered_set<std::string_view> keys;
    for (auto& candidate : found.list) {
        candidate.firstOfKey = keys.insert(candidate.key).second;
    }
    return found;
}

// What one candidate gave: the stamp of its dictionary where it has one, and the application it is.
struct Read {
    std::optional<Bundles::Stamp> stamp;
    std::optional<AppIndexer::Discovered> discovered;
};

// The stamp is taken before the dictionary is read: a change in between is seen by the next scan.
Read read(const std::string& path, const AppIndexer::Memory& previous) {
    Read result;
    result.stamp = platform().bundles().infoDictionaryStamp(path);
    if (result.stamp) {
        if (auto it = previous.find(path); it != previous.end() && it->second.stamp == *result.stamp) {
            result.discovered = it->second.discovered;
            return result;
        }
    }
    result.discovered = AppIndexer::describe(path);
    return result;
}

// The applications in the candidates' order (reads[i] is what the first candidate of its key gave), one per
// standardized path, then sorted by name; and what is to be remembered of them.
AppIndexer::ScanResult merge(Candidates& found, std::vector<Read>& reads, AppIndexer::Memory* memory) {
    std::map<std::string, AppIndexer::Discovered> byKey;
    for (std::size_t i = 0; i < found.list.size(); ++i) {
        auto& candidate = found.list[i];
        if (candidate.firstOfKey && reads[i].stamp && memory) {
            (*memory)[candidate.path] = {*reads[i].stamp, reads[i].discovered};
        }
        if (byKey.count(candidate.key)) {
            continue;
        }
        // A later copy of a path whose earlier copies were no application is read here, as it comes.
        auto discovered =
            candidate.firstOfKey ? std::move(reads[i].discovered) : AppIndexer::describe(candidate.path);
        if (discovered) {
            byKey.emplace(std::move(candidate.key), std::move(*discovered));
        }
    }
    AppIndexer::ScanResult result;
    result.succeeded = found.succeeded;
    result.applications.reserve(byKey.size());
    for (auto& [key, discovered] : byKey) {
        result.applications.push_back(std::move(discovered));
    }
    auto locale = platform().locale().localeIdentifier();
    std::stable_sort(result.applications.begin(), result.applications.end(),
                     [&locale](const AppIndexer::Discovered& a, const AppIndexer::Discovered& b) {
                         return Text::localizedCaseInsensitiveLess(a.name, b.name, locale);
                     });
    return result;
}

// One scan on the runner: the folders are listed by one task, the bundles read by it and by helpers posted
// to the same runner, each taking the next unread candidate; whoever reads the last one merges and replies.
// No task waits for another, so a runner with few threads (or one) still gets through.
class ScanJob : public std::enable_shared_from_this<ScanJob> {
public:
    using Reply = std::function<void(AppIndexer::Delivery)>;
    ScanJob(std::vector<std::string> directories, AppIndexer::Memory previous, Reply reply)
        : directories_(std::move(directories)), previous_(std::move(previous)), reply_(std::move(reply)) {}

    void start(TaskRunner& runner, Executor& mainThread) {
        runner.postTask(
            [self = shared_from_this(), &runner, &mainThread] { self->list(runner, mainThread); });
    }

private:
    // Fewer candidates than this each are read by the listing task alone: helpers cost more than they save.
    static constexpr std::size_t candidatesPerHelper = 64;
    static constexpr std::size_t maximumHelpers = 7;

    void list(TaskRunner& runner, Executor& mainThread) {
        found_ = gather(directories_);
        reads_.resize(found_.list.size());
        if (found_.list.empty()) {
            finish(mainThread);
            return;
        }
        const std::size_t helpers = std::min(maximumHelpers, found_.list.size() / candidatesPerHelper);
        for (std::size_t i = 0; i < helpers; ++i) {
            runner.postTask([self = shared_from_this(), &mainThread] { self->readSome(mainThread); });
        }
        readSome(mainThread);
    }

    void readSome(Executor& mainThread) {
        const std::size_t count = found_.list.size();
        for (std::size_t i = next_.fetch_add(1); i < count; i = next_.fetch_add(1)) {
            if (found_.list[i].firstOfKey) {
                reads_[i] = read(found_.list[i].path, previous_);
            }
            // Every read happens before the last one is counted, so the counting thread sees them all.
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                finish(mainThread);
            }
        }
    }

    void finish(Executor& mainThread) {
        // What the ranking reads of each item is made and prepared here, off the main thread, so the first
        // keystroke after the scan prepares nothing.
        auto delivery = std::make_shared<AppIndexer::Delivery>();
        delivery->result = merge(found_, reads_, &delivery->memory);
        delivery->items.reserve(delivery->result.applications.size());
        for (const auto& application : delivery->result.applications) {
            delivery->items.push_back(AppIndexer::rankedFields(application));
        }
        delivery->prepared = SearchEngine::PreparedCatalogue(delivery->items);
        mainThread.post([reply = std::move(reply_), delivery]() mutable { reply(std::move(*delivery)); });
    }

    const std::vector<std::string> directories_;
    const AppIndexer::Memory previous_;
    Reply reply_;
    Candidates found_;
    std::vector<Read> reads_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> done_{0};
};

} // namespace

AppIndexer::AppIndexer() : scans_([this](ScanSerializer::Done done) { performScan(std::move(done)); }) {}

AppIndexer::~AppIndexer() = default;

void AppIndexer::configure(const std::vector<std::string>& directories) {
    VELTO_CHECK_SEQUENCE(sequence_);
    if (directories == directories_) {
        return;
    }
    directories_ = directories;
    installWatchers();
}

void AppIndexer::rescan(std::function<void()> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    scans_.enqueue(std::move(completion));
}

void AppIndexer::installWatchers() {
    watchers_.clear();
    auto& watcher = platform().directoryWatcher();
    // The platform's own application folders (the desktop-entry folders on Linux) are scanned on every
    // rescan, so they are watched beside the search folders, each folder once.
    std::vector<std::string> watched = directories_;
    for (const auto& folder : platform().bundles().platformApplicationFolders()) {
        if (std::find(watched.begin(), watched.end(), folder) == watched.end()) {
            watched.push_back(folder);
        }
    }
    for (const auto& directory : watched) {
        // A folder that cannot be watched is still scanned; it just is not noticed when it changes.
        auto watch = watcher.watch(directory, [weak = weakFactory_.getWeakPtr()] {
            if (auto* self = weak.get()) {
                self->scheduleRescan();
            }
        });
        if (watch) {
            watchers_.push_back(std::move(watch));
        }
    }
}

void AppIndexer::scheduleRescan() {
    debounce_.schedule([weak = weakFactory_.getWeakPtr()] {
        auto* self = weak.get();
        if (!self) {
            return;
        }
        self->rescan([weak] {
            auto* indexer = weak.get();
            if (indexer && indexer->onIndexChanged) {
                indexer->onIndexChanged();
            }
        });
    });
}

void AppIndexer::performScan(ScanSerializer::Done done) {
    isScanning_.set(true);
    auto& p = platform();
    auto job = std::make_shared<ScanJob>(
        directories_, std::move(memory_),
        [weak = weakFactory_.getWeakPtr(), done = std::move(done)](Delivery delivery) {
            auto* self = weak.get();
            if (!self) {
                return;
            }
            auto& result = delivery.result;
            for (std::size_t i = 0; i < result.applications.size(); ++i) {
                complete(delivery.items[i], result.applications[i]);
            }
            self->lastScanSucceeded_ = result.succeeded;
            self->memory_ = std::move(delivery.memory);
            self->items_.set(std::move(delivery.items), std::move(delivery.prepared));
            self->isScanning_.set(false);
            done();
        });
    memory_.clear();
    job->start(p.runner(RunnerKind::userInitiated), p.executor());
}

AppIndexer::ScanResult AppIndexer::scanSynchronously(const std::vector<std::string>& directories) {
    auto found = gather(directories);
    std::vector<Read> reads(found.list.size());
    for (std::size_t i = 0; i < found.list.size(); ++i) {
        if (found.list[i].firstOfKey) {
            reads[i].discovered = describe(found.list[i].path);
        }
    }
    return merge(found, reads, nullptr);
}

std::optional<AppIndexer::Discovered> AppIndexer::describe(const std::string& path) {
    auto& p = platform();
    auto info = p.bundles().infoDictionary(path);
    if (!info) {
        // A folder is a bundle even without an information dictionary; anything else is not.
        if (!p.fileSystem().isDirectory(path)) {
            return std::nullopt;
        }
        info.emplace();
    }
    if (truthy(value(*info, "LSBackgroundOnly"))) {
        return std::nullopt;
    }
    // Agents of the system stay out; an application of the user's that lives in the menu bar stays in.
    if (path.rfind("/System/", 0) == 0 && truthy(value(*info, "LSUIElement"))) {
        return std::nullopt;
    }
    std::string name;
    if (auto* display = stringValue(*info, "CFBundleDisplayName")) {
        name = *display;
    } else if (auto* bundleName = stringValue(*info, "CFBundleName")) {
        name = *bundleName;
    } else {
        name = PathText::lastComponentWithoutExtension(path);
    }
    name = trimmedName(name);
    if (!hasAlphanumeric(name)) {
        return std::nullopt;
    }
    std::optional<std::string> identifier;
    if (auto* bundleIdentifier = stringValue(*info, "CFBundleIdentifier")) {
        identifier = *bundleIdentifier;
    }
    return Discovered{path, std::move(name), std::move(identifier)};
}

bool AppIndexer::truthy(const PropertyValue* value) {
    if (!value) {
        return false;
    }
    if (auto b = value->asBool()) {
        return *b;
    }
    if (auto* s = value->asString()) {
        return *s == "1" || *s == "YES" || *s == "true";
    }
    if (auto i = value->asInteger()) {
        return *i != 0;
    }
    if (value->isReal()) {
        return *value->asReal() != 0;
    }
    return false;
}

std::string AppIndexer::displayPath(const std::string& bundlePath) {
    return PathDisplay::displayPath(bundlePath);
}

std::vector<std::string> AppIndexer::keywords(const std::string& name,
                                              const std::optional<std::string>& bundleIdentifier) {
    std::vector<std::string> keywords;
    if (bundleIdentifier) {
        keywords.push_back(*bundleIdentifier);
        auto parts = Text::split(*bundleIdentifier, ".");
        std::erase(parts, std::string());
        if (!parts.empty()) {
            keywords.push_back(parts.back());
        }
    }
    std::string initials;
    int words = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == ' ' || name[i] == '-') {
            if (i > start) {
                initials += Text::prefixCharacters(std::string_view(name).substr(start, i - start), 1);
                ++words;
            }
            start = i + 1;
        }
    }
    if (words >= 2) {
        keywords.push_back(std::move(initials));
    }
    return keywords;
}

LaunchItem AppIndexer::item(const Discovered& application) {
    LaunchItem item = rankedFields(application);
    complete(item, application);
    return item;
}

LaunchItem AppIndexer::rankedFields(const Discovered& application) {
    LaunchItem item;
    item.id = std::string(idPrefix) + PathText::standardized(application.path);
    item.title = application.name;
    item.keywords = keywords(application.name, application.bundleIdentifier);
    return item;
}

void AppIndexer::complete(LaunchItem& item, const Discovered& application) {
    item.subtitle = displayPath(application.path);
    item.kind = LaunchItem::Kind::application;
    item.icon = LaunchItem::Icon::file(application.path);
    item.accessory = "Application";
    item.isEphemeral = false;
    item.revealURL = application.path;
    item.run = [path = application.path] {
        OpenConfiguration configuration;
        configuration.activates = true;
        platform().workspace().openApplication(path, configuration, {});
    };
}

} // namespace velto
