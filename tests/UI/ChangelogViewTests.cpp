#include "UI/ChangelogView.hpp"
#include "UI/ChangelogWindow.hpp"
#include "UI/NotesTextView.hpp"

#include "Platform/Sim/SimPlatform.hpp"
#include "UI/ChangelogFixtures.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

namespace velto {
namespace {

const std::string threeReleases =
    test::feedOf(test::newerRelease + test::installedRelease + test::bareRelease);

class ChangelogViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureWidgetApplication(); }
    void SetUp() override {
        sim.application().info[AppcastNotes::feedURLKey] = "https://velto.example/feed.xml";
    }

    std::unique_ptr<ChangelogView> makeView(std::optional<std::string> installed = std::string("0.1.0")) {
        auto view =
            std::make_unique<ChangelogView>(std::make_unique<ChangelogViewModel>(std::move(installed)));
        view->resize(480, 440);
        return view;
    }

    template <class T> T* find(QWidget& root, const char* name) { return root.findChild<T*>(name); }

    SimPlatform sim;
};

TEST_F(ChangelogViewTest, LoadingThenFailureThenTryAgainThenReleases) {
    auto view = makeView();
    EXPECT_NE(find<QWidget>(*view, "loading"), nullptr);
    EXPECT_TRUE(sim.http().requested.empty()); // not before it is shown
    view->show();
    ASSERT_EQ(sim.http().requested.size(), 1U);
    ASSERT_NE(find<QProgressBar>(*view, nullptr), nullptr);
    EXPECT_EQ(find<QProgressBar>(*view, nullptr)->maximum(), 0); // indeterminate

    sim.http().respond({0, "", std::string("The server did not answer within 15 seconds.")});
    QApplication::processEvents();
    ASSERT_NE(find<QWidget>(*view, "failed"), nullptr);
    EXPECT_EQ(find<QWidget>(*view, "loading"), nullptr);
    EXPECT_EQ(find<QLabel>(*view, "headline")->text(), "Couldn't load the release notes");
    EXPECT_EQ(find<QLabel>(*view, "message")->text(), "The server did not answer within 15 seconds.");
    auto* again = find<QPushButton>(*view, "tryAgain");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Try Again");

    again->click();
    QApplication::processEvents();
    EXPECT_NE(find<QWidget>(*view, "loading"), nullptr);
    ASSERT_EQ(sim.http().requested.size(), 2U);
    sim.http().respond({200, threeReleases, std::nullopt});
    QApplication::processEvents();
    ASSERT_NE(find<QWidget>(*view, "loaded"), nullptr);

    auto* newest = find<QWidget>(*view, "entry:0.2.0:");
    auto* installed = find<QWidget>(*view, "entry:0.1.0:");
    auto* oldest = find<QWidget>(*view, "entry:0.0.9:");
    ASSERT_TRUE(newest && installed && oldest);
    EXPECT_EQ(find<QLabel>(*newest, "title")->text(), "Velto 0.2.0");
    EXPECT_EQ(find<QLabel>(*newest, "installed"), nullptr);
    EXPECT_EQ(find<QLabel>(*newest, "date")->text(), "Dec 2, 2025");
    EXPECT_EQ(find<QLabel>(*installed, "installed")->text(), "installed");
    EXPECT_EQ(find<QLabel>(*oldest, "date"), nullptr);
    EXPECT_EQ(find<QLabel>(*oldest, "noNotes")->text(), "No release notes for this version.");
    EXPECT_NE(find<QWidget>(*oldest, "divider"), nullptr);
    // Entries stand newest first.
    EXPECT_LT(newest->y(), installed->y());
    EXPECT_LT(installed->y(), oldest->y());
}

TEST_F(ChangelogViewTest, NotesShowTheirStylesAndLoadNothing) {
    auto view = makeView();
    view->show();
    sim.http().respond({200, threeReleases, std::nullopt});
    QApplication::processEvents();
    auto* html = find<NotesTextView>(*find<QWidget>(*view, "entry:0.2.0:"), "notes");
    auto* markdown = find<NotesTextView>(*find<QWidget>(*view, "entry:0.1.0:"), "notes");
    ASSERT_TRUE(html && markdown);
    EXPECT_EQ(html->toPlainText().toStdString(), "New: bangs for more sites, and URL aliases.\n\n\u2022 "
                                                 "Faster application index\n\u2022 Quieter logs");
    EXPECT_TRUE(markdown->toPlainText().startsWith("Fixes\n- The launcher keeps its place"));

    // The document holds formats, never markup: the link's anchor, the bold heading.
    QTextCursor cursor(html->document());
    cursor.setPosition(html->toPlainText().indexOf("URL aliases") + 1);
    EXPECT_EQ(cursor.charFormat().anchorHref(), "https://velto.example/aliases");
    QTextCursor heading(markdown->document());
    heading.setPosition(1);
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(html->openLinks());
    EXPECT_FALSE(html->openExternalLinks());
    for (int type :
         {QTextDocument::ImageResource, QTextDocument::StyleSheetResource, QTextDocument::HtmlResource}) {
        EXPECT_FALSE(html->loadResource(type, QUrl("https://tracker.example/pixel.gif")).isValid());
    }

    // A click reaches the view model, which opens only web and mail links.
    Q_EMIT markdown->anchorClicked(QUrl("https://velto.example/docs"));
    Q_EMIT markdown->anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_EQ(sim.workspace().openedURLs, (std::vector<std::string>{"https://velto.example/docs"}));
}

TEST_F(ChangelogViewTest, TheWindowIsBuiltOnceAndBroughtForwardEachTime) {
    std::vector<std::string> checks;
    ChangelogWindow::setSpaceCheck([&](QWidget&, const std::string& name) { checks.push_back(name); });
    EXPECT_EQ(ChangelogWindow::window(), nullptr);
    ChangelogWindow::show();
    QWidget* window = ChangelogWindow::window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "What's New in Velto");
    EXPECT_EQ(window->size(), QSize(480, 440));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(sim.application().activations, 1);
    ASSERT_EQ(sim.http().requested.size(), 1U);

    window->move(window->pos() + QPoint(30, 20));
    QPoint moved = window->pos();
    window->close();
    EXPECT_FALSE(window->isVisible());
    ChangelogWindow::show();
    EXPECT_EQ(ChangelogWindow::window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), moved);
    EXPECT_EQ(sim.http().requested.size(), 1U); // still loading the first time: no second download
    EXPECT_EQ(checks, (std::vector<std::string>{"What's New", "What's New"}));
    window->close();
    ChangelogWindow::setSpaceCheck({});
}

} // namespace
} // namespace velto
