#pragma once
// What the Aliases pane shows and does: the URL aliases edited in place, with the problems that make some
// of them unusable. Its writes refresh nothing; the next query uses the new list. Holds no state of its
// own and needs no controller. Main thread only; borrows the settings, which outlive it.

#include "Model/URLAlias.hpp"
#include "Model/VeltoSettings.hpp"
#include "Settings/ListEditor.hpp"

#include <functional>
#include <string>
#include <vector>

namespace velto {

class AliasesPaneModel final {
public:
    static constexpr const char* header = "URL Aliases";
    static constexpr const char* aliasTitle = "Alias";
    static constexpr const char* urlTitle = "URL";
    static constexpr const char* aliasPrompt = "gh";
    static constexpr const char* urlPrompt = "https://github.com";
    static constexpr const char* removeHelp = "Remove this alias";
    static constexpr const char* addTitle = "Add Alias";
    static constexpr const char* footer =
        "Each alias is searched like an app and opens its URL. Any URL works, including an app\u2019s own "
        "links such as slack:// \u2014 a bare address like github.com gets https:// added.";
    // Column widths of the rows and their header, in points; the URL takes the rest.
    static constexpr int aliasWidth = 120;
    static constexpr int removeWidth = 16;
    static constexpr int columnSpacing = 8;

    explicit AliasesPaneModel(VeltoSettings& settings);

    ListEditor<URLAlias>& aliases() { return aliases_; }
    const std::vector<URLAlias>& rows() const { return aliases_.rows(); }
    // One line per problem of the current list, in the order the list's check gives them.
    std::vector<std::string> warnings() const;

    // Told of every change of the list, whoever made it.
    [[nodiscard]] Subscription observe(std::function<void()> changed) {
        return aliases_.subscribe(std::move(changed));
    }

private:
    VeltoSettings& settings_;
    ListEditor<URLAlias> aliases_;
};

} // namespace velto
