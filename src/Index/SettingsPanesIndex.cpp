#include "Index/SettingsPanesIndex.hpp"

#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Base/Url.hpp"
#include "Index/PathText.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>

namespace velto {

namespace {

const PropertyDictionary* dictionaryValue(const PropertyDictionary& dictionary, const char* key) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : it->second.asDictionary();
}

const std::string* stringValue(const PropertyDictionary* dictionary, const char* key) {
    if (!dictionary) {
        return nullptr;
    }
    auto it = dictionary->find(key);
    return it == dictionary->end() ? nullptr : it->second.asString();
}

// Only extensions that say, with a true Boolean, that the deep link may open them: an integer 1 or a string
// does not count.
bool opensByDeepLink(const PropertyDictionary& info) {
    auto* extension = dictionaryValue(info, "EXAppExtensionAttributes");
    auto* settings = extension ? dictionaryValue(*extension, "SettingsExtensionAttributes") : nullptr;
    if (!settings) {
        return false;
    }
    auto it = settings->find("allowsXAppleSystemPreferencesURLScheme");
    return it != settings->end() && it->second.asBool() == true;
}

} // namespace

SettingsPanesIndex::SettingsPanesIndex(std::string extensionsDirectory)
    : extensionsDirectory_(std::move(extensionsDirectory)),
      scans_([this](ScanSerializer::Done done) { performScan(std::move(done)); }) {}

SettingsPanesIndex::~SettingsPanesIndex() = default;

const std::map<std::string, std::string>& SettingsPanesIndex::nameOverrides() {
    static const std::map<std::string, std::string> overrides{
        {"com.apple.HeadphoneSettings", "Headphones"},
        {"com.apple.Battery-Settings.extension", "Battery"},
    };
    return overrides;
}

void SettingsPanesIndex::rescan(std::function<void()> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    scans_.enqueue(std::move(completion));
}

void SettingsPanesIndex::performScan(ScanSerializer::Done done) {
    auto& p = platform();
    postTaskAndReply(
        p.runner(RunnerKind::userInitiated), p.executor(),
        [directory = extensionsDirectory_] { return scanSynchronously(directory); },
        [weak = weakFactory_.getWeakPtr(), done = std::move(done)](ScanResult result) {
            auto* self = weak.get();
            if (!self) {
                return;
            }
            std::vector<LaunchItem> items;
            items.reserve(result.panes.size());
            for (const auto& pane : result.panes) {
                items.push_back(item(pane));
            }
            self->lastScanSucceeded_ = result.succeeded;
            self->items_.set(std::move(items));
            done();
        });
}

SettingsPanesIndex::ScanResult SettingsPanesIndex::scanSynchronously(const std::string& extensionsDirectory) {
    auto& p = platform();
    ScanResult result;
    auto entries = p.fileSystem().listDirectory(extensionsDirectory);
    if (!entries) {
        result.succeeded = !p.fileSystem().exists(extensionsDirectory);
        return result;
    }
    for (const auto& entry : *entries) {
        if (!entry.name.empty() && entry.name.front() == '.') {
            continue;
        }
        if (PathText::extension(entry.name) != "appex") {
            continue;
        }
        auto info = p.bundles().infoDictionary(entry.path);
        if (!info) {
            continue;
        }
        auto* identifier = stringValue(&*info, "CFBundleIdentifier");
        if (!identifier || !opensByDeepLink(*info)) {
            continue;
        }
        const auto localizedInfo = p.bundles().localizedInfoDictionary(entry.path);
        result.panes.push_back(
            {name(localizedInfo ? &*localizedInfo : nullptr, *info, entry.path, *identifier), *identifier,
             std::nullopt});
    }
    for (const auto& path : p.bundles().platformSettingsPanelPaths()) {
        auto info = p.bundles().infoDictionary(path);
        auto* identifier = info ? stringValue(&*info, "CFBundleIdentifier") : nullptr;
        if (!identifier) {
            continue;
        }
        result.panes.push_back({name(nullptr, *info, path, *identifier), *identifier, path});
    }
    auto locale = p.locale().localeIdentifier();
    std::stable_sort(result.panes.begin(), result.panes.end(), [&locale](const Pane& a, const Pane& b) {
        return Text::localizedCaseInsensitiveLess(a.name, b.name, locale);
    });
    return result;
}

std::string SettingsPanesIndex::name(const PropertyDictionary* localizedInfo, const PropertyDictionary& info,
                                     const std::string& bundlePath, const std::string& identifier) {
    auto& overrides = nameOverrides();
    if (auto it = overrides.find(identifier); it != overrides.end()) {
        return it->second;
    }
    const std::string* candidates[] = {
        stringValue(localizedInfo, "CFBundleDisplayName"),
        stringValue(localizedInfo, "CFBundleName"),
        stringValue(&info, "CFBundleDisplayName"),
        stringValue(&info, "CFBundleName"),
    };
    for (auto* candidate : candidates) {
        if (candidate) {
            // A present name that trims to nothing stays empty: the later ones are not consulted.
            return Text::trimSpaces(*candidate);
        }
    }
    return PathText::lastComponentWithoutExtension(bundlePath);
}

LaunchItem SettingsPanesIndex::item(const Pane& pane) {
    LaunchItem item;
    item.id = std::string(idPrefix) + pane.identifier;
    item.title = pane.name;
    item.subtitle = "System Settings";
    item.kind = LaunchItem::Kind::command;
    item.icon = LaunchItem::Icon::symbol("gearshape");
    item.keywords = {"settings", "preferences", "system"};
    item.accessory = "Settings";
    item.isEphemeral = false;
    if (pane.entryPath) {
        // The desktop's settings application, which is not the system's.
        item.subtitle = desktopSettingsSubtitle;
        item.run = [path = *pane.entryPath] {
            OpenConfiguration configuration;
            configuration.activates = true;
            platform().workspace().openApplication(path, configuration, {});
        };
        return item;
    }
    item.run = [identifier = pane.identifier] {
        // An identifier that makes no valid link opens nothing.
        if (auto url = Url::parse(std::string(deepLinkPrefix) + identifier)) {
            platform().workspace().openURL(url->text, {});
        }
    };
    return item;
}

} // namespace velto
