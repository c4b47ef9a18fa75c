#include "Index/AppIndexer.hpp"

#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Index/PathDisplay.hpp"
#include "Index/PathText.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <map>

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

// Keyed by the standardized path: the first bundle seen for a path wins, and no path is read twice.
using Found = std::map<std::string, AppIndexer::Discovered>;

void consider(const std::string& path, Found& found) {
    auto key = PathText::standardized(path);
    if (found.count(key)) {
        return;
    }
    if (auto discovered = AppIndexer::describe(path)) {
        found.emplace(std::move(key), std::move(*discovered));
    }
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

void walk(const std::string& folder, int depth, int maximumDepth, Found& found) {
    if (depth > maximumDepth) {
        return;
    }
    auto entries = platform().fileSystem().listDirectory(folder);
    if (!entries) {
        return;
    }
    for (const auto& entry : *entries) {
        if (isHidden(entry)) {
            continue;
        }
        if (isCandidate(entry)) {
            consider(entry.path, found);
        } else if (isPlainFolder(entry)) {
            walk(entry.path, depth + 1, maximumDepth, found);
        }
    }
}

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
    postTaskAndReply(
        p.runner(RunnerKind::userInitiated), p.executor(),
        [directories = directories_] {
            // What the ranking reads of each item is made and prepared here, off the main thread, so the
            // first keystroke after the scan prepares nothing.
            Delivery delivery{scanSynchronously(directories), {}, {}};
            delivery.items.reserve(delivery.result.applications.size());
            for (const auto& application : delivery.result.applications) {
                delivery.items.push_back(rankedFields(application));
            }
            delivery.prepared = SearchEngine::PreparedCatalogue(delivery.items);
            return delivery;
        },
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
            self->items_.set(std::move(delivery.items), std::move(delivery.prepared));
            self->isScanning_.set(false);
            done();
        });
}

AppIndexer::ScanResult AppIndexer::scanSynchronously(const std::vector<std::string>& directories) {
    auto& p = platform();
    auto& fileSystem = p.fileSystem();
    ScanResult result;
    Found found;
    for (const auto& directory : directories) {
        auto entries = fileSystem.listDirectory(directory);
        if (!entries) {
            // A folder that is not there holds no applications; one that is there but cannot be read hides
            // the applications it holds.
            if (fileSystem.exists(directory)) {
                result.succeeded = false;
            }
            continue;
        }
        for (const auto& entry : *entries) {
            if (isHidden(entry)) {
                continue;
            }
            if (isCandidate(entry)) {
                consider(entry.path, found);
            } else if (isPlainFolder(entry)) {
                walk(entry.path, startDepth, maximumDepth, found);
            }
        }
    }
    consider(finderPath, found);
    for (const auto& path : p.bundles().platformApplicationPaths()) {
        consider(path, found);
    }

    result.applications.reserve(found.size());
    for (auto& [key, discovered] : found) {
        result.applications.push_back(std::move(discovered));
    }
    auto locale = p.locale().current().localeIdentifier;
    std::stable_sort(result.applications.begin(), result.applications.end(),
                     [&locale](const Discovered& a, const Discovered& b) {
                         return Text::localizedCaseInsensitiveLess(a.name, b.name, locale);
                     });
    return result;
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
