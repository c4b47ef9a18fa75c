#include "Settings/AliasesPaneModel.hpp"

#include "Platform/Sim/SimPlatform.hpp"

#include <gtest/gtest.h>

using namespace velto;

namespace {

class AliasesPaneModelTest : public ::testing::Test {
protected:
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};
    AliasesPaneModel model{settings};

    std::vector<URLAlias> stored() {
        auto value = sim.userDefaults().storedValue("urlAliases");
        if (!value || !value->asData()) {
            return {};
        }
        const auto& bytes = value->asData()->bytes;
        return URLAlias::decodeList(std::string(bytes.begin(), bytes.end()))
            .value_or(std::vector<URLAlias>{});
    }
};

} // namespace

TEST_F(AliasesPaneModelTest, AddEditAndRemoveWriteTheWholeListAtOnce) {
    settings.urlAliases.set({URLAlias("gh", "github.com"), URLAlias("hn", "news.ycombinator.com"),
                             URLAlias("mail", "https://mail.example")});
    const auto middle = settings.urlAliases()[1].id();
    auto writes = sim.userDefaults().writeCount();

    model.aliases().add();
    ASSERT_EQ(settings.urlAliases().size(), 4u);
    EXPECT_EQ(settings.urlAliases().back().alias, "");
    EXPECT_EQ(settings.urlAliases().back().url, "");
    EXPECT_EQ(stored(), settings.urlAliases());

    model.aliases().edit(middle, &URLAlias::url, " news.example ");
    EXPECT_EQ(settings.urlAliases()[1].url, " news.example "); // as typed
    EXPECT_EQ(stored(), settings.urlAliases());

    model.aliases().remove(middle);
    std::vector<std::string> left;
    for (const auto& alias : settings.urlAliases()) {
        left.push_back(alias.alias);
    }
    EXPECT_EQ(left, (std::vector<std::string>{"gh", "mail", ""}));
    EXPECT_EQ(stored(), settings.urlAliases());
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 3);
}

TEST_F(AliasesPaneModelTest, WarningLines) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"an empty list", {}, {}},
        {"a fresh empty row: no URL problem for it", {{"", ""}}, {"Ignored: an alias is blank."}},
        {"no address", {{"gh", ""}}, {"Ignored: a URL is blank or contains a space."}},
        {"a space in the address",
         {{"gh", "github.com/a b"}},
         {"Ignored: a URL is blank or contains a space."}},
        {"a bare address is usable", {{"gh", "github.com"}}, {}},
        {"case and surrounding spaces",
         {{"GH ", "a.example"}, {" gh", "b.example"}},
         {"Ignored: gh appear more than once."}},
        {"all three, in order",
         {{"", "x.example"}, {"b", ""}, {"a", "a.example"}, {"A", "a.example"}, {"B", "b.example"}},
         {"Ignored: an alias is blank.", "Ignored: a URL is blank or contains a space.",
          "Ignored: a, b appear more than once."}},
    };
    for (const auto& c : cases) {
        std::vector<URLAlias> list;
        for (const auto& [alias, url] : c.rows) {
            list.emplace_back(alias, url);
        }
        settings.urlAliases.set(list);
        EXPECT_EQ(model.warnings(), c.warnings) << c.name;
    }
}

TEST_F(AliasesPaneModelTest, AnAddedRowIsWarnedAboutUntilItHasAnAlias) {
    model.aliases().add();
    EXPECT_EQ(model.warnings(), std::vector<std::string>{"Ignored: an alias is blank."});
    model.aliases().edit(settings.urlAliases()[0].id(), &URLAlias::alias, "gh");
    EXPECT_EQ(model.warnings(), std::vector<std::string>{"Ignored: a URL is blank or contains a space."});
    model.aliases().edit(settings.urlAliases()[0].id(), &URLAlias::url, "github.com");
    EXPECT_TRUE(model.warnings().empty());
}

TEST_F(AliasesPaneModelTest, TheFooterIsTwoSentencesWithItsExamples) {
    EXPECT_EQ(
        std::string(AliasesPaneModel::footer),
        "Each alias is searched like an app and opens its URL. Any URL works, including an app\u2019s own "
        "links such as slack:// \u2014 a bare address like github.com gets https:// added.");
}
