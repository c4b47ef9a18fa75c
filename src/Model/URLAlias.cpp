#include "Model/URLAlias.hpp"

#include "Base/Json.hpp"
#include "Base/Text.hpp"
#include "Base/Uuid.hpp"
#include "Platform/Platform.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace velto {

namespace {

// The alias as identity: trimmed, lower-cased and composed, so canonically equal spellings are one alias.
std::string identityOf(const std::string& alias) {
    return Text::nfc(Text::lowercased(Text::trimSpaces(alias)));
}

} // namespace

URLAlias::URLAlias() : id_(Uuid::random()) {}

URLAlias::URLAlias(std::string alias, std::string url)
    : alias(std::move(alias)), url(std::move(url)), id_(Uuid::random()) {}

URLAlias::URLAlias(std::string alias, std::string url, std::string id)
    : alias(std::move(alias)), url(std::move(url)), id_(std::move(id)) {}

std::optional<Url> URLAlias::resolvedURL() const {
    const std::string trimmed = Text::trimSpaces(url);
    if (trimmed.empty() || trimmed.find(' ') != std::string::npos) {
        return std::nullopt;
    }
    if (auto parsed = Url::parse(trimmed); parsed && !parsed->scheme.empty()) {
        return parsed;
    }
    return Url::parse("https://" + trimmed);
}

std::optional<LaunchItem> URLAlias::launchItem() const {
    const std::string title = Text::trimSpaces(alias);
    if (title.empty()) {
        return std::nullopt;
    }
    auto resolved = resolvedURL();
    if (!resolved) {
        return std::nullopt;
    }
    LaunchItem item;
    item.id = "alias:" + identityOf(alias);
    item.title = title;
    item.subtitle = resolved->text;
    item.kind = LaunchItem::Kind::url;
    if (auto application = platform().workspace().applicationForURL(resolved->text)) {
        item.icon = LaunchItem::Icon::file(*application);
    } else {
        item.icon = LaunchItem::Icon::symbol("link");
    }
    item.keywords = {title};
    item.accessory = "Alias";
    item.isEphemeral = false;
    item.run = [address = resolved->text] { platform().workspace().openURL(address); };
    return item;
}

std::vector<LaunchItem> URLAlias::items(const std::vector<URLAlias>& aliases) {
    std::vector<LaunchItem> result;
    std::set<std::string> seen;
    for (const URLAlias& alias : aliases) {
        auto item = alias.launchItem();
        if (item && seen.insert(item->id).second) {
            result.push_back(std::move(*item));
        }
    }
    return result;
}

std::vector<std::string> URLAlias::problems(const std::vector<URLAlias>& aliases) {
    std::vector<std::string> messages;
    const auto isBlank = [](const URLAlias& a) { return Text::trimSpaces(a.alias).empty(); };
    if (std::any_of(aliases.begin(), aliases.end(), isBlank)) {
        messages.emplace_back("an alias is blank");
    }
    if (std::any_of(aliases.begin(), aliases.end(),
                    [&](const URLAlias& a) { return !isBlank(a) && !a.resolvedURL(); })) {
        messages.emplace_back("a URL is blank or contains a space");
    }
    // The map's byte order of UTF-8 is the order of code points.
    std::map<std::string, int> occurrences;
    for (const URLAlias& alias : aliases) {
        if (!isBlank(alias)) {
            ++occurrences[identityOf(alias.alias)];
        }
    }
    std::vector<std::string> repeated;
    for (const auto& [identity, count] : occurrences) {
        if (count > 1) {
            repeated.push_back(identity);
        }
    }
    if (!repeated.empty()) {
        messages.push_back(Text::join(repeated, ", ") + " appear more than once");
    }
    return messages;
}

std::string URLAlias::encodeList(const std::vector<URLAlias>& aliases) {
    Json::Value list = Json::Value::array();
    for (const URLAlias& alias : aliases) {
        list.push_back({{"alias", alias.alias}, {"url", alias.url}, {"id", alias.id()}});
    }
    return Json::dump(list);
}

std::optional<std::vector<URLAlias>> URLAlias::decodeList(std::string_view json) {
    const auto parsed = Json::parse(json);
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    std::vector<URLAlias> aliases;
    aliases.reserve(parsed->size());
    for (const Json::Value& element : *parsed) {
        auto alias = Json::string(element, "alias");
        auto url = Json::string(element, "url");
        auto id = Json::string(element, "id");
        if (!alias || !url || !id || !Uuid::isValid(*id)) {
            return std::nullopt;
        }
        // Identifiers are compared as text, so one written in lower case is taken in the upper case we write.
        aliases.emplace_back(std::move(*alias), std::move(*url), Text::uppercased(*id));
    }
    return aliases;
}

} // namespace velto
