#include "Model/VeltoSettings.hpp"

#include "Base/NumberText.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace velto {

namespace {

// --- Reading ------------------------------------------------------------------------------------------
// Each reader gives the fallback when the key holds nothing or a value that cannot be read as its type;
// the stored value is left as it is until the property is next assigned.

// A text that begins with a number, as the defaults' typed number reads take it ("12", "12.5", " 3").
bool textIsNumber(const std::string& text) {
    const auto value = NumberText::leadingNumber(text);
    return value && std::isfinite(*value);
}

// A scalar the defaults' typed number reads understand; lists, dictionaries, data, dates, non-finite reals
// and texts that are no number are unreadable.
bool isReadableNumber(const PropertyValue& value) {
    if (value.isBool() || value.isInteger()) {
        return true;
    }
    if (value.isReal()) {
        return std::isfinite(*value.asReal());
    }
    if (const std::string* text = value.asString()) {
        return textIsNumber(*text);
    }
    return false;
}

bool readValue(const UserDefaults& defaults, const std::string& key, bool fallback) {
    const auto value = defaults.object(key);
    if (!value) {
        return fallback;
    }
    // Every text has a Boolean reading ("YES", "true" and "1" are true, anything else false).
    if (value->isString() || isReadableNumber(*value)) {
        return defaults.boolean(key);
    }
    return fallback;
}

std::int64_t readValue(const UserDefaults& defaults, const std::string& key, std::int64_t fallback) {
    const auto value = defaults.object(key);
    return value && isReadableNumber(*value) ? defaults.integer(key) : fallback;
}

double readValue(const UserDefaults& defaults, const std::string& key, double fallback) {
    const auto value = defaults.object(key);
    return value && isReadableNumber(*value) ? defaults.real(key) : fallback;
}

// Enumerations: a text naming no case (also none at all) gives the fallback, the first case.
Activation readValue(const UserDefaults& defaults, const std::string& key, Activation fallback) {
    return activationFromRawValue(defaults.string(key).value_or("")).value_or(fallback);
}

WebSearchEngine readValue(const UserDefaults& defaults, const std::string& key, WebSearchEngine fallback) {
    return webSearchEngineFromRawValue(defaults.string(key).value_or("")).value_or(fallback);
}

CommandTabPosition readValue(const UserDefaults& defaults, const std::string& key,
                             CommandTabPosition fallback) {
    return commandTabPositionFromRawValue(defaults.string(key).value_or("")).value_or(fallback);
}

KeyCombo readValue(const UserDefaults& defaults, const std::string& key, KeyCombo fallback) {
    const auto text = defaults.string(key);
    return text ? KeyCombo::fromStorageValue(*text).value_or(fallback) : fallback;
}

// An optional combination: an empty or unreadable text gives none, as does no text at all.
std::optional<KeyCombo> readValue(const UserDefaults& defaults, const std::string& key,
                                  const std::optional<KeyCombo>& fallback) {
    const auto text = defaults.string(key);
    return text ? KeyCombo::fromStorageValue(*text) : fallback;
}

PanelPlacement readValue(const UserDefaults& defaults, const std::string& key, PanelPlacement fallback) {
    const auto text = defaults.string(key);
    return text ? PanelPlacement::fromStorageValue(*text).value_or(fallback) : fallback;
}

// A list of texts, or the fallback when the value is no list or holds anything but texts.
std::vector<std::string> readValue(const UserDefaults& defaults, const std::string& key,
                                   std::vector<std::string> fallback) {
    const auto value = defaults.object(key);
    const PropertyArray* array = value ? value->asArray() : nullptr;
    if (array == nullptr) {
        return fallback;
    }
    std::vector<std::string> texts;
    texts.reserve(array->size());
    for (const PropertyValue& element : *array) {
        const std::string* text = element.asString();
        if (text == nullptr) {
            return fallback;
        }
        texts.push_back(*text);
    }
    return texts;
}

std::optional<std::string> readData(const UserDefaults& defaults, const std::string& key) {
    const auto data = defaults.data(key);
    if (!data) {
        return std::nullopt;
    }
    return std::string(data->bytes.begin(), data->bytes.end());
}

std::vector<Bang> readValue(const UserDefaults& defaults, const std::string& key,
                            std::vector<Bang> fallback) {
    const auto json = readData(defaults, key);
    if (!json) {
        return fallback;
    }
    auto decoded = Bang::decodeList(*json);
    return decoded ? std::move(*decoded) : std::move(fallback);
}

std::vector<URLAlias> readValue(const UserDefaults& defaults, const std::string& key,
                                std::vector<URLAlias> fallback) {
    const auto json = readData(defaults, key);
    if (!json) {
        return fallback;
    }
    auto decoded = URLAlias::decodeList(*json);
    return decoded ? std::move(*decoded) : std::move(fallback);
}

// --- Writing ------------------------------------------------------------------------------------------
// The stored form of each type; none would mean "write nothing, keep what is stored".

std::optional<PropertyValue> storedForm(bool value) {
    return PropertyValue(value);
}
std::optional<PropertyValue> storedForm(std::int64_t value) {
    return PropertyValue(value);
}
std::optional<PropertyValue> storedForm(double value) {
    return PropertyValue(value);
}
std::optional<PropertyValue> storedForm(Activation value) {
    return PropertyValue(std::string(rawValue(value)));
}
std::optional<PropertyValue> storedForm(WebSearchEngine value) {
    return PropertyValue(std::string(rawValue(value)));
}
std::optional<PropertyValue> storedForm(CommandTabPosition value) {
    return PropertyValue(std::string(rawValue(value)));
}
std::optional<PropertyValue> storedForm(const KeyCombo& value) {
    return PropertyValue(value.storageValue());
}
std::optional<PropertyValue> storedForm(const std::optional<KeyCombo>& value) {
    return PropertyValue(value ? value->storageValue() : std::string());
}
std::optional<PropertyValue> storedForm(const PanelPlacement& value) {
    return PropertyValue(value.storageValue());
}
std::optional<PropertyValue> storedForm(const std::vector<std::string>& value) {
    PropertyArray array;
    array.reserve(value.size());
    for (const std::string& text : value) {
        array.emplace_back(text);
    }
    return PropertyValue(std::move(array));
}

PropertyValue asData(const std::string& text) {
    return PropertyValue(PropertyData{std::vector<std::uint8_t>(text.begin(), text.end())});
}

std::optional<PropertyValue> storedForm(const std::vector<Bang>& value) {
    return asData(Bang::encodeList(value));
}
std::optional<PropertyValue> storedForm(const std::vector<URLAlias>& value) {
    return asData(URLAlias::encodeList(value));
}

// --- Folders ------------------------------------------------------------------------------------------

// The path with "." and ".." resolved, repeated and trailing slashes dropped; links are not followed, so
// two spellings of one folder compare equal without touching the disk.
std::string standardizedPath(const std::string& path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string> kept;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        std::string segment = path.substr(start, slash - start);
        if (segment == "..") {
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (!absolute) {
                kept.push_back(segment);
            }
        } else if (!segment.empty() && segment != ".") {
            kept.push_back(std::move(segment));
        }
        start = slash + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result += kept[i];
    }
    return result;
}

} // namespace

UserDefaults& VeltoSettings::registeringDefaults(UserDefaults& defaults) {
    // The registration layer lives in memory only: a key without a stored value reads as these.
    defaults.registerDefaults({
        {"activation", "rightCommand"},
        {"searchEngine", "duckDuckGo"},
        {"maximumResults", std::int64_t{8}},
        {"fontSize", 16.0},
        {"usesGlass", true},
        {"includesSystemCommands", true},
        {"includesShortcuts", true},
        {"includesScripts", true},
        {"includesMenuItems", true},
        {"switcherIconSize", 26.0},
        {"switcherHasBackground", true},
        {"commandTabIconSize", 26.0},
        {"commandTabPosition", "withLauncher"},
    });
    return defaults;
}

template <class T> VeltoSettings::Setting<T> VeltoSettings::bind(const char* key, T fallback) {
    T initial = readValue(defaults_, key, std::move(fallback));
    return Setting<T>(
        key, std::move(initial),
        [&store = defaults_](const std::string& k, const T& value) {
            if (auto stored = storedForm(value)) {
                store.set(k, *stored);
            }
        },
        sequence_);
}

VeltoSettings::VeltoSettings(UserDefaults& defaults)
    : defaults_(registeringDefaults(defaults)), activation(bind("activation", Activation::rightCommand)),
      keyCombo(bind("keyCombo", KeyCombo(49, ModifierFlag::option))),
      glyphCombo(bind("glyphCombo", std::optional<KeyCombo>())),
      capsLockIsHyper(bind("capsLockIsHyper", false)), ownsHyperMapping(bind("ownsHyperMapping", false)),
      panelPlacement(bind("panelPlacement", PanelPlacement{})),
      searchEngine(bind("searchEngine", WebSearchEngine::duckDuckGo)),
      extraDirectories(bind("extraDirectories", std::vector<std::string>())),
      maximumResults(bind("maximumResults", std::int64_t{8})), fontSize(bind("fontSize", 16.0)),
      usesGlass(bind("usesGlass", true)), startsCompact(bind("startsCompact", false)),
      showsAppSwitcher(bind("showsAppSwitcher", false)), switcherIconSize(bind("switcherIconSize", 26.0)),
      switcherHasBackground(bind("switcherHasBackground", true)),
      replacesCommandTab(bind("replacesCommandTab", false)),
      commandTabIconSize(bind("commandTabIconSize", 26.0)),
      commandTabPosition(bind("commandTabPosition", CommandTabPosition::withLauncher)),
      includesSystemCommands(bind("includesSystemCommands", true)),
      includesShortcuts(bind("includesShortcuts", true)),
      // Until first assigned, each of these three has no key of its own and follows the system commands.
      includesSettingsPanes(bind("includesSettingsPanes", includesSystemCommands.get())),
      includesAudioOutputs(bind("includesAudioOutputs", includesSystemCommands.get())),
      includesRunningApps(bind("includesRunningApps", includesSystemCommands.get())),
      includesScripts(bind("includesScripts", true)), includesMenuItems(bind("includesMenuItems", true)),
      bangs(bind("bangs", Bang::starters())), urlAliases(bind("urlAliases", std::vector<URLAlias>())),
      launchAtLogin(
          "launchAtLogin", platform().loginItems().status() == LoginItemStatus::enabled,
          [this](const std::string&, const bool& enabled) { applyLaunchAtLogin(enabled); }, sequence_) {}

// Five rows on a modern screen to a few hundred on the tallest: a thousand is beyond any list a person
// scrolls, yet small enough that a stored value such as 2^63 - 1 can never reach the ranking as a limit
// that sizes its buffers. Below zero nothing can be shown.
std::int64_t VeltoSettings::resultCount() const {
    VELTO_CHECK_SEQUENCE(sequence_);
    return std::clamp<std::int64_t>(maximumResults(), 0, maximumResultsLimit);
}

void VeltoSettings::applyLaunchAtLogin(bool enabled) {
    LoginItems& loginItems = platform().loginItems();
    if (enabled == (loginItems.status() == LoginItemStatus::enabled)) {
        return;
    }
    const auto failure = enabled ? loginItems.registerItem() : loginItems.unregisterItem();
    if (failure) {
        // Not logged or shown: the switch simply falls back to what is true. This assignment stops at the
        // check above, the status now being what it says.
        launchAtLogin.set(loginItems.status() == LoginItemStatus::enabled);
    }
}

std::vector<std::string> VeltoSettings::searchDirectories() const {
    std::vector<std::string> candidates = {
        "/Applications",
        "/Applications/Utilities",
        "/System/Applications",
        "/System/Applications/Utilities",
        "/System/Library/CoreServices/Applications",
        platform().fileSystem().homeDirectory() + "/Applications",
    };
    const auto& extra = extraDirectories.get();
    candidates.insert(candidates.end(), extra.begin(), extra.end());

    std::vector<std::string> directories;
    std::set<std::string> seen;
    for (std::string& candidate : candidates) {
        if (seen.insert(standardizedPath(candidate)).second) {
            directories.push_back(std::move(candidate));
        }
    }
    return directories;
}

} // namespace velto
