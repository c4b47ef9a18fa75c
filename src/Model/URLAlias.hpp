#pragma once
// A URL alias: a word the user types to open an address. Each usable alias becomes a launch item of the
// catalogue, ranked and learned like any other. A plain value; made and used on the main thread.

#include "Base/Url.hpp"
#include "Model/LaunchItem.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class URLAlias {
public:
    // The word to type; surrounding whitespace is ignored, and case is ignored for identity.
    std::string alias;
    // The address as the user wrote it, with or without a scheme.
    std::string url;

    // A new, empty alias with a fresh identifier.
    URLAlias();
    URLAlias(std::string alias, std::string url);
    // An existing alias: the identifier is its upper-case UUID text.
    URLAlias(std::string alias, std::string url, std::string id);

    // Identity of the row in the settings; never changes.
    const std::string& id() const { return id_; }

    // The address the alias opens: the trimmed text when it carries a scheme, else with "https://" in front.
    // None when it is blank, holds a space or does not parse either way.
    std::optional<Url> resolvedURL() const;
    // The alias's launch item; none when the alias is blank or has no address. Asks the workspace for the
    // application that opens the address, for the icon.
    std::optional<LaunchItem> launchItem() const;

    // The items of the list in order; of aliases that differ only in case or surrounding whitespace, the
    // first one's.
    static std::vector<LaunchItem> items(const std::vector<URLAlias>& aliases);
    // What is wrong with the list, for the settings; empty when all is well.
    static std::vector<std::string> problems(const std::vector<URLAlias>& aliases);

    // The stored form: a UTF-8 JSON array of objects with "alias", "url" and "id".
    static std::string encodeList(const std::vector<URLAlias>& aliases);
    // None when the text is not such an array or any element cannot be read.
    static std::optional<std::vector<URLAlias>> decodeList(std::string_view json);

    bool operator==(const URLAlias&) const = default;

private:
    std::string id_;
};

} // namespace velto
