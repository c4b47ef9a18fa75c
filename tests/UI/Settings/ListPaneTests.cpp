// The Bangs and Aliases panes' widgets on Qt's offscreen platform, over the settings on the simulated
// platform.

#include "UI/Settings/AliasesPane.hpp"
#include "UI/Settings/BangsPane.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "UI/QtApplication.hpp"
#include "UI/Settings/ListRows.hpp"
#include "UI/Settings/WarningLines.hpp"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace velto {
namespace {

std::vector<std::string> keywords(const std::vector<Bang>& bangs) {
    std::vector<std::string> list;
    for (const auto& bang : bangs) {
        list.push_back(bang.keyword);
    }
    return list;
}

class BangsPaneTest : public ::testing::Test {
protected:
    BangsPaneTest() {
        controller.settings().bangs.set({Bang("g", "Google", "https://www.google.com/search?q={query}"),
                                         Bang("w", "Wikipedia", "https://en.wikipedia.org/?search={query}"),
                                         Bang("yt", "YouTube", "https://www.youtube.com/?q={query}")});
    }
    QApplication& app = qtApplication(); // before any widget
    SimPlatform sim;
    VeltoController controller;
    VeltoSettings& settings = controller.settings();
    BangsPane pane{controller};
};

TEST_F(BangsPaneTest, RowsShowTheBangsInOrder) {
    ListRows* rows = pane.rows();
    ASSERT_EQ(rows->rowCount(), 3u);
    EXPECT_EQ(rows->field(1, 0)->text(), "w");
    EXPECT_EQ(rows->field(1, 1)->text(), "Wikipedia");
    EXPECT_EQ(rows->field(1, 2)->text(), "https://en.wikipedia.org/?search={query}");
    EXPECT_EQ(rows->field(0, 0)->placeholderText(), "g");
    EXPECT_EQ(rows->field(0, 1)->placeholderText(), "Google");
    EXPECT_EQ(rows->field(0, 2)->placeholderText(), "https://duckduckgo.com/?q={query}");
    EXPECT_EQ(rows->field(0, 0)->width(), 52);
    EXPECT_EQ(rows->field(0, 1)->width(), 108);
    EXPECT_EQ(rows->removeButton(0)->toolTip(), "Remove this bang");
    EXPECT_TRUE(pane.warnings()->texts().empty());
}

TEST_F(BangsPaneTest, TypingWritesEveryKeystrokeAndLeavesTheFieldAsTyped) {
    QLineEdit* keyword = pane.rows()->field(1, 0);
    keyword->setCursorPosition(1);
    QSignalSpy changed(keyword, &QLineEdit::textChanged);
    const auto writes = sim.userDefaults().writeCount();
    QTest::keyClicks(keyword, "i k");
    EXPECT_EQ(settings.bangs()[1].keyword, "wi k");
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 3);
    EXPECT_EQ(changed.count(), 3); // the keystrokes only: the writes did not come back into the field
    EXPECT_EQ(keyword->cursorPosition(), 4);
    EXPECT_EQ(pane.warnings()->texts(),
              std::vector<std::string>{"Ignored: a keyword is blank or contains a space."});
    EXPECT_EQ(pane.rows()->field(1, 0), keyword); // the same field, not a rebuilt row
}

TEST_F(BangsPaneTest, AChangedListUpdatesItsFieldOnceAndIsNotWrittenBack) {
    QLineEdit* name = pane.rows()->field(2, 1);
    QSignalSpy changed(name, &QLineEdit::textChanged);
    int heard = 0;
    auto subscription = settings.bangs.subscribe([&](const auto&) { ++heard; });
    const auto writes = sim.userDefaults().writeCount();
    settings.bangs.update([](std::vector<Bang>& list) { list[2].name = "Videos"; });
    EXPECT_EQ(name->text(), "Videos");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1);
}

TEST_F(BangsPaneTest, AddRemoveAndRestore) {
    pane.addButton()->click();
    ASSERT_EQ(pane.rows()->rowCount(), 4u);
    EXPECT_EQ(pane.rows()->field(3, 0)->text(), "");
    EXPECT_EQ(keywords(settings.bangs()), (std::vector<std::string>{"g", "w", "yt", ""}));
    EXPECT_EQ(pane.warnings()->texts(),
              std::vector<std::string>{"Ignored: a keyword is blank or contains a space."});
    EXPECT_FALSE(pane.warnings()->isHidden());

    QLineEdit* kept = pane.rows()->field(2, 0);
    pane.rows()->removeButton(1)->click();
    EXPECT_EQ(keywords(settings.bangs()), (std::vector<std::string>{"g", "yt", ""}));
    ASSERT_EQ(pane.rows()->rowCount(), 3u);
    EXPECT_EQ(pane.rows()->field(1, 0), kept); // the other rows stay as they were

    pane.restoreButton()->click();
    EXPECT_EQ(settings.bangs(), Bang::starters());
    EXPECT_EQ(pane.rows()->rowCount(), 6u);
    EXPECT_TRUE(pane.warnings()->texts().empty());
    EXPECT_TRUE(pane.warnings()->isHidden());
}

TEST_F(BangsPaneTest, ThePickerStoresTheChosenEngineAndFollowsTheSetting) {
    QComboBox* picker = pane.enginePicker();
    ASSERT_EQ(picker->count(), 4);
    EXPECT_EQ(picker->itemText(0), "DuckDuckGo");
    EXPECT_EQ(picker->itemText(3), "Bing");
    EXPECT_EQ(picker->currentText(), "DuckDuckGo");

    controller.setQuery("zq words");
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(settings.searchEngine(), WebSearchEngine::google);
    EXPECT_EQ(controller.results()().back().item.subtitle, std::optional<std::string>("Google")); // refreshed

    QSignalSpy changed(picker, &QComboBox::currentIndexChanged);
    const auto writes = sim.userDefaults().writeCount();
    settings.searchEngine.set(WebSearchEngine::bing);
    EXPECT_EQ(picker->currentText(), "Bing");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1);
}

class AliasesPaneTest : public ::testing::Test {
protected:
    AliasesPaneTest() {
        settings.urlAliases.set({URLAlias("gh", "github.com"), URLAlias("mail", "https://mail.example")});
    }
    QApplication& app = qtApplication(); // before any widget
    SimPlatform sim;
    VeltoSettings settings{sim.userDefaults()};
    AliasesPane pane{settings};
};

TEST_F(AliasesPaneTest, TypingWritesAndAChangedListUpdatesTheFieldOnce) {
    ListRows* rows = pane.rows();
    ASSERT_EQ(rows->rowCount(), 2u);
    EXPECT_EQ(rows->field(0, 0)->width(), 120);
    EXPECT_EQ(rows->field(0, 0)->placeholderText(), "gh");
    EXPECT_EQ(rows->field(0, 1)->placeholderText(), "https://github.com");
    EXPECT_EQ(rows->removeButton(0)->toolTip(), "Remove this alias");

    QLineEdit* url = rows->field(1, 1);
    url->setFocus();
    url->end(false);
    QTest::keyClicks(url, "/u");
    EXPECT_EQ(settings.urlAliases()[1].url, "https://mail.example/u");

    QSignalSpy changed(rows->field(0, 0), &QLineEdit::textChanged);
    const auto writes = sim.userDefaults().writeCount();
    settings.urlAliases.update([](std::vector<URLAlias>& list) { list[0].alias = "hub"; });
    EXPECT_EQ(rows->field(0, 0)->text(), "hub");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1);
}

TEST_F(AliasesPaneTest, AddAndRemoveWithTheirWarnings) {
    pane.addButton()->click();
    ASSERT_EQ(pane.rows()->rowCount(), 3u);
    EXPECT_EQ(pane.warnings()->texts(), std::vector<std::string>{"Ignored: an alias is blank."});
    QTest::keyClicks(pane.rows()->field(2, 0), "GH");
    EXPECT_EQ(pane.warnings()->texts(),
              (std::vector<std::string>{"Ignored: a URL is blank or contains a space.",
                                        "Ignored: gh appear more than once."}));
    pane.rows()->removeButton(0)->click();
    EXPECT_EQ(pane.warnings()->texts(),
              std::vector<std::string>{"Ignored: a URL is blank or contains a space."});
    ASSERT_EQ(settings.urlAliases().size(), 2u);
    EXPECT_EQ(settings.urlAliases()[0].alias, "mail");
    EXPECT_EQ(settings.urlAliases()[1].alias, "GH");
}

} // namespace
} // namespace velto
