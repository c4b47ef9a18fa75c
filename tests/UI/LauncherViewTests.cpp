// The launcher view on Qt's offscreen platform: what it shows for the controller's state and what its keys
// and the pointer ask of the controller.

#include "QtApplication.hpp"

#include "App/ControllerTestSupport.hpp"
#include "App/VeltoController.hpp"
#include "Index/ItemSourceTesting.hpp"
#include "Launcher/SymbolGlyphs.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Support/ScriptFailureLog.hpp"
#include "UI/FailureBanner.hpp"
#include "UI/LauncherView.hpp"
#include "UI/ResultListView.hpp"
#include "UI/SwitcherStrip.hpp"

#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QRawFont>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace velto {
namespace {

class LauncherViewTests : public ::testing::Test {
protected:
    LauncherViewTests() {
        qtApplication();
        sim.userDefaults().set("includesSystemCommands", false);
        sim.userDefaults().set("includesMenuItems", false);
        sim.userDefaults().set("maximumResults", 20);
        Neighbours neighbours;
        recorder.install(neighbours);
        controller = std::make_unique<VeltoController>(VeltoController::Components{}, std::move(neighbours));
        std::vector<LaunchItem> apps;
        for (const char* title : {"Safari", "Sublime Text", "Slack", "Signal", "Spotify", "Steam", "Skype",
                                  "Shotwell", "Scribus", "Simple Scan", "Solitaire", "Sound Recorder"}) {
            LaunchItem app;
            app.id = std::string("app:") + title;
            app.title = title;
            app.kind = LaunchItem::Kind::application;
            app.icon = LaunchItem::Icon::symbol("macwindow");
            std::string name = title;
            app.run = [this, name] { ran.push_back(name); };
            apps.push_back(std::move(app));
        }
        ItemSourceTesting::setItems(controller->indexer(), std::move(apps));
        view = std::make_unique<LauncherView>(*controller, failures);
        view->pointerPosition = [this] { return pointer; };
        view->resultList()->pointerPosition = [this] { return pointer; };
        controller->show("");
        view->show();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QApplication::sendEvent(view->searchField(), &event);
    }
    void type(const char* text) { QTest::keyClicks(view->searchField(), QString::fromUtf8(text)); }

    void movePointer(QPoint local) {
        pointer = view->resultList()->mapToGlobal(local);
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(pointer), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->resultList(), &move);
    }

    SimPlatform sim;
    PanelRecorder recorder;
    std::unique_ptr<VeltoController> controller;
    ScriptFailureLog failures;
    std::unique_ptr<LauncherView> view;
    std::vector<std::string> ran;
    QPoint pointer{5, 5};
};

TEST_F(LauncherViewTests, TypingSetsTheQueryAndTheRowsFollowWithTheirDivider) {
    EXPECT_TRUE(view->resultList()->isHidden() || !controller->results().get().empty());
    type("sla");
    EXPECT_EQ(controller->query().get(), "sla");
    ASSERT_FALSE(controller->results().get().empty());
    EXPECT_EQ(controller->results().get().front().item.title, "Slack");
    EXPECT_TRUE(view->resultList()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->resultDivider()->isVisibleTo(view.get()));
    const int n = int(controller->results().get().size());
    LauncherMetrics metrics(16);
    EXPECT_EQ(
        view->resultList()->height(),
        int(std::lround(std::min(8.5 * metrics.rowHeight(), n * metrics.rowHeight() + 2 * (n - 1) + 16))));
    // The query written elsewhere shows in the field.
    controller->setQuery("zzzzqqq");
    EXPECT_EQ(view->searchField()->text(), "zzzzqqq");
}

TEST_F(LauncherViewTests, TheKeysAskTheControllerRowByRow) {
    type("s");
    ASSERT_GE(controller->results().get().size(), 9u);
    press(Qt::Key_Down);
    EXPECT_EQ(controller->selection().get(), 1);
    press(Qt::Key_Down, Qt::NoModifier, true); // held: repeats
    EXPECT_EQ(controller->selection().get(), 2);
    press(Qt::Key_Up, Qt::MetaModifier);
    EXPECT_EQ(controller->selection().get(), 1);
    // A held Return and a held Escape do nothing.
    press(Qt::Key_Return, Qt::NoModifier, true);
    press(Qt::Key_Escape, Qt::NoModifier, true);
    EXPECT_EQ(controller->query().get(), "s");
    EXPECT_TRUE(recorder.panel->visible);
    // Escape clears, a second hides.
    press(Qt::Key_Escape);
    EXPECT_EQ(controller->query().get(), "");
    EXPECT_TRUE(recorder.panel->visible);
    press(Qt::Key_Escape);
    EXPECT_FALSE(recorder.panel->visible);
}

TEST_F(LauncherViewTests, CommandDigitRunsThatRowAndReturnRunsTheSelection) {
    type("s");
    const auto rows = controller->results().get();
    press(Qt::Key_2, Qt::MetaModifier);
    sim.runUntilIdle();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], rows[1].item.title);

    controller->show("");
    type("sla");
    const std::size_t count = controller->results().get().size();
    // A number past the rows is not a row.
    QKeyEvent beyond(QEvent::KeyPress, Qt::Key(Qt::Key_0 + int(count) + 1), Qt::MetaModifier, QString());
    QApplication::sendEvent(view->searchField(), &beyond);
    press(Qt::Key_0, Qt::MetaModifier);
    sim.runUntilIdle();
    EXPECT_EQ(ran.size(), 1u);
    press(Qt::Key_Return);
    sim.runUntilIdle();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1], "Slack");
}

TEST_F(LauncherViewTests, TabAcceptsTheGhostCompletionAndNeverLeavesTheField) {
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->searchField()->setFocus();
    type("saf");
    EXPECT_EQ(view->ghostCompletion(), "ari");
    press(Qt::Key_Tab);
    EXPECT_EQ(controller->query().get(), "safari");
    EXPECT_EQ(view->ghostCompletion(), "");
    // Nothing to accept: Tab is swallowed and the focus stays.
    QTest::keyClick(view->searchField(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->searchField());
    EXPECT_EQ(controller->query().get(), "safari");
    for (QWidget* child : view->findChildren<QWidget*>()) {
        if (child != view->searchField()) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
        }
    }
}

TEST_F(LauncherViewTests, HoverSelectsOnlyAwayFromTheAnchorAndNeverScrolls) {
    type("s");
    ResultListView* list = view->resultList();
    // The pointer rests where the launcher anchored it: a row sliding under it takes nothing.
    pointer = list->mapToGlobal(list->rowRect(3).center());
    press(Qt::Key_Down); // anchors here
    EXPECT_EQ(controller->selection().get(), 1);
    movePointer(list->rowRect(3).center());
    EXPECT_EQ(controller->selection().get(), 1);
    // Moved off the anchor into another row, the pointer selects it and the list stays put.
    movePointer(list->rowRect(5).center());
    EXPECT_EQ(controller->selection().get(), 5);
    EXPECT_EQ(list->scrollOffset(), 0);
    movePointer(list->rowRect(7).center());
    EXPECT_EQ(controller->selection().get(), 7);
    EXPECT_EQ(list->scrollOffset(), 0);
    // The keyboard scrolls its selection towards the middle.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(controller->selection().get(), 10);
    EXPECT_GT(list->scrollOffset(), 0);
}

TEST_F(LauncherViewTests, AClickRunsTheRowUnderIt) {
    type("s");
    ResultListView* list = view->resultList();
    const auto rows = controller->results().get();
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->rowRect(2).center());
    sim.runUntilIdle();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], rows[2].item.title);
}

TEST_F(LauncherViewTests, TheBannerAndItsDividerComeAndGoWithTheFailures) {
    EXPECT_FALSE(view->failureBanner()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->failureDivider()->isVisibleTo(view.get()));
    const int before = view->sizeHint().height();
    failures.record("Backup", "backup.sh", 1, "disk full");
    EXPECT_TRUE(view->failureBanner()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->failureDivider()->isVisibleTo(view.get()));
    EXPECT_GT(view->sizeHint().height(), before);
    auto buttons = view->failureBanner()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->accessibleName(), "Dismiss failure");
    buttons[0]->click();
    EXPECT_TRUE(failures.failures().empty());
    EXPECT_FALSE(view->failureBanner()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->failureDivider()->isVisibleTo(view.get()));
}

TEST_F(LauncherViewTests, AnEmptyLauncherIsTheSearchRowAlone) {
    controller->settings().startsCompact.set(true);
    controller->refresh();
    EXPECT_TRUE(controller->results().get().empty());
    EXPECT_FALSE(view->resultList()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->resultDivider()->isVisibleTo(view.get()));
    // The size the panel takes: the fixed width and the height the column asks for.
    auto fitting = [&] { return QSize(view->maximumWidth(), view->sizeHint().height()); };
    EXPECT_EQ(fitting(), QSize(560, 42));
    controller->settings().fontSize.set(12);
    EXPECT_EQ(fitting(), QSize(440, 38));
}

TEST_F(LauncherViewTests, EverySymbolTheItemsDeclareHasAGlyphInTheIconFont) {
    QFont font(QString::fromLatin1(SymbolGlyphs::fontFamily));
    QRawFont raw = QRawFont::fromFont(font);
    ASSERT_EQ(raw.familyName(), SymbolGlyphs::fontFamily);
    for (const auto& [name, code] : SymbolGlyphs::table()) {
        EXPECT_TRUE(raw.supportsCharacter(uint(code))) << std::string(name);
    }
    controller->settings().includesSystemCommands.set(true);
    std::set<std::string> missing;
    for (const auto& item : controller->catalogue()) {
        if (item.icon.type == LaunchItem::Icon::Type::symbol && !SymbolGlyphs::knows(item.icon.value)) {
            missing.insert(item.icon.value);
        }
    }
    EXPECT_TRUE(missing.empty()) << *missing.begin();
}

TEST_F(LauncherViewTests, ChoosingFromTheStripHidesAndSwitches) {
    auto current = std::make_shared<RunningApplication>();
    current->instance = 1;
    current->processIdentifier = 11;
    current->localizedName = "Editor";
    auto other = std::make_shared<RunningApplication>();
    other->instance = 2;
    other->processIdentifier = 12;
    other->localizedName = "Files";
    other->bundlePath = "/usr/share/applications/files.desktop";
    auto bare = std::make_shared<RunningApplication>();
    bare->instance = 3;
    bare->processIdentifier = 13;
    bare->localizedName = "Tool";
    for (const auto& running : {RunningApp(current), RunningApp(other), RunningApp(bare)}) {
        sim.workspace().addRunning(running);
    }
    sim.workspace().setFrontmost(current);
    controller->settings().showsAppSwitcher.set(true);
    controller->show("");
    ASSERT_FALSE(controller->switcherApps().get().empty());
    ASSERT_TRUE(view->strip()->isVisibleTo(view.get()));
    ASSERT_TRUE(controller->currentApp().get());

    const auto shown = controller->switcherApps().get();
    auto indexOf = [&](const RunningApp& wanted) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (*shown[i] == *wanted) {
                return int(i);
            }
        }
        return -1;
    };
    auto click = [&](const RunningApp& wanted) {
        QTest::mouseClick(view->strip(), Qt::LeftButton, Qt::NoModifier,
                          view->strip()->iconRect(indexOf(wanted)).center().toPoint());
    };
    click(current);
    EXPECT_FALSE(recorder.panel->visible);
    EXPECT_TRUE(sim.workspace().openedApplications.empty());
    EXPECT_TRUE(sim.workspace().activated.empty());

    controller->show("");
    click(other);
    EXPECT_FALSE(recorder.panel->visible);
    // The running instance comes forward; its desktop entry is never opened, which would start another.
    EXPECT_TRUE(sim.workspace().openedApplications.empty());
    ASSERT_EQ(sim.workspace().activated.size(), 1u);
    EXPECT_EQ(sim.workspace().activated[0]->bundlePath, "/usr/share/applications/files.desktop");

    controller->show("");
    click(bare);
    ASSERT_EQ(sim.workspace().activated.size(), 2u);
    EXPECT_EQ(sim.workspace().activated[1]->instance, 3u);
}

} // namespace
} // namespace velto
