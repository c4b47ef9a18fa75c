// The Sources, Bangs and Aliases panes in a real X server, each in a plain top-level window of the settings
// window's size: the test runs itself again on an Xvfb of its own, and the second run shows each pane with
// some content, checks the window over a separate X connection and saves what the server shows under the
// build folder for a person to look at.

#include "UI/Settings/AliasesPane.hpp"
#include "UI/Settings/BangsPane.hpp"
#include "UI/Settings/SourcesPane.hpp"

#include "Index/ItemSourceTesting.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "UI/QtApplication.hpp"
#include "UI/XvfbChild.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace velto {
namespace {

// The content size of the settings window.
constexpr int windowWidth = 520;
constexpr int windowHeight = 560;

const char* const shots[] = {"sources-pane.png", "bangs-pane.png", "aliases-pane.png",
                             "sources-pane-whole.png"};

std::vector<LaunchItem> items(const std::string& prefix, int count) {
    std::vector<LaunchItem> list;
    for (int i = 0; i < count; ++i) {
        LaunchItem item;
        item.id = prefix + std::to_string(i);
        item.title = prefix + std::to_string(i);
        list.push_back(item);
    }
    return list;
}

// Shows the pane in a window of that title, checks it from outside and saves its picture.
void showAndCapture(QWidget* pane, const QString& title, const char* shot,
                    const std::function<void(QWidget& pane)>& more = {}) {
    QWidget window;
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane);
    window.resize(windowWidth, windowHeight);
    window.show();
    test::waitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5000);
    ASSERT_TRUE(window.windowHandle()->isExposed());
    test::waitFor([] { return false; }, 300); // let the first frames reach the server

    QProcess info;
    info.start("xwininfo", {"-root", "-tree"});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString tree = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(tree.contains("\"" + title + "\"")) << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("%1x%2").arg(windowWidth).arg(windowHeight)))
        << tree.toStdString();

    QImage image = window.screen()->grabWindow(window.winId()).toImage();
    ASSERT_EQ(image.size(), QSize(windowWidth, windowHeight));
    const QString path = test::screenshotPath(shot);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(image.save(path));
    if (more) {
        more(*pane);
    }
}

// The whole scrolling page of a pane taller than the window, for a person to see every section.
void captureWholePage(QWidget& pane, const char* shot) {
    auto* scroll = pane.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* page = scroll->widget();
    page->resize(page->width(), page->sizeHint().height());
    ASSERT_TRUE(page->grab().save(test::screenshotPath(shot)));
}

void showEveryPane() {
    qtApplication();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    SimPlatform sim;
    VeltoController controller;
    auto& settings = controller.settings();
    const auto home = sim.fileSystem().homeDirectory();
    settings.extraDirectories.set({home + "/Applications/Games", "/opt/apps",
                                   "/srv/shared/department/engineering/tools/internal/Applications"});
    ItemSourceTesting::setItems(controller.indexer(), items("app:", 148));
    ItemSourceTesting::setItems(controller.panes(), items("pane:", 23));
    ScriptCommand script;
    script.name = "Hello Velto";
    script.url = "/scripts/hello-velto";
    ItemSourceTesting::setCommands(controller.scripts(), std::vector<ScriptCommand>{script});
    settings.includesAudioOutputs.set(false);
    showAndCapture(new SourcesPane(controller), "Sources", shots[0],
                   [](QWidget& pane) { captureWholePage(pane, shots[3]); });

    auto bangs = Bang::starters();
    bangs.emplace_back("G", "Google Images", "https://www.google.com/search?tbm=isch&q={query}");
    bangs.emplace_back();
    settings.bangs.set(bangs);
    showAndCapture(new BangsPane(controller), "Bangs", shots[1]);

    settings.urlAliases.set({URLAlias("gh", "github.com"),
                             URLAlias("cal", "https://calendar.example.com/week"),
                             URLAlias("notes", "obsidian://open?vault=Work"), URLAlias("wiki", "")});
    showAndCapture(new AliasesPane(settings), "Aliases", shots[2]);
}

TEST(SettingsPanesUnderXvfb, ShowsEachPaneAtTheSettingsWindowsSize) {
    if (test::isXvfbChild()) {
        showEveryPane();
        return;
    }
    for (const char* shot : shots) {
        QFile::remove(test::screenshotPath(shot));
    }
    test::runUnderXvfb("SettingsPanesUnderXvfb.ShowsEachPaneAtTheSettingsWindowsSize");
    for (const char* shot : shots) {
        EXPECT_GT(QFileInfo(test::screenshotPath(shot)).size(), 0) << shot;
    }
}

} // namespace
} // namespace velto
