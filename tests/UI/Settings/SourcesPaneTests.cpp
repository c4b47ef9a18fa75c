// The Sources pane's widgets on Qt's offscreen platform, over the controller on the simulated platform.

#include "UI/Settings/SourcesPane.hpp"

#include "Index/ItemSourceTesting.hpp"
#include "Index/ScriptsIndex.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "UI/QtApplication.hpp"
#include "UI/Settings/ElidedPathLabel.hpp"
#include "UI/Settings/TwoLineToggle.hpp"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace velto {
namespace {

class SourcesPaneTest : public ::testing::Test {
protected:
    QApplication& app = qtApplication(); // before any widget
    SimPlatform sim;
    std::string home = sim.fileSystem().homeDirectory();
    VeltoController controller;
    VeltoSettings& settings = controller.settings();
    SourcesPane pane{controller};
};

TEST_F(SourcesPaneTest, ClickingASwitchWritesItsSettingOnce) {
    std::size_t index = 0;
    for (const auto& source : SourcesPaneModel::sources()) {
        QCheckBox* box = pane.sourceToggle(index++)->checkBox();
        const bool before = (settings.*source.setting)();
        ASSERT_EQ(box->isChecked(), before) << source.title;
        int heard = 0;
        auto subscription = (settings.*source.setting).subscribe([&](bool) { ++heard; });
        const auto writes = sim.userDefaults().writeCount();
        box->click();
        EXPECT_EQ((settings.*source.setting)(), !before) << source.title;
        EXPECT_EQ(heard, 1) << source.title;
        EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1) << source.title; // not written back
        EXPECT_EQ(box->isChecked(), !before) << source.title;
    }
    pane.scriptsToggle()->checkBox()->click();
    EXPECT_FALSE(settings.includesScripts());
}

TEST_F(SourcesPaneTest, AChangedSettingUpdatesItsSwitchOnceAndIsNotWrittenBack) {
    QCheckBox* box = pane.sourceToggle(4)->checkBox(); // audio outputs
    QSignalSpy toggled(box, &QCheckBox::toggled);
    const auto writes = sim.userDefaults().writeCount();
    settings.includesAudioOutputs.set(false);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(sim.userDefaults().writeCount(), writes + 1);
}

TEST_F(SourcesPaneTest, CountsFollowTheSources) {
    auto* shortcuts = pane.sourceToggle(1)->description();
    auto* panes = pane.sourceToggle(3)->description();
    auto* scripts = pane.scriptsToggle()->description();
    EXPECT_EQ(shortcuts->text(), "0 shortcuts found");
    EXPECT_EQ(panes->text(), "0 panes found");
    EXPECT_EQ(scripts->text(), "0 scripts found");
    LaunchItem item;
    item.id = "pane:displays";
    item.title = "Displays";
    ItemSourceTesting::setItems(controller.panes(), {item});
    EXPECT_EQ(panes->text(), "1 pane found");
    controller.scripts().rescan();
    EXPECT_EQ(scripts->text(), "Loading\u2026");
    sim.runUntilIdle();
    EXPECT_EQ(scripts->text(), "0 scripts found");
    EXPECT_EQ(pane.sourceToggle(2)->description()->text(), "Sleep, restart, lock, radios, appearance");
}

TEST_F(SourcesPaneTest, TheStatusShowsTheScanAndThenTheCount) {
    EXPECT_EQ(pane.statusLabel()->text(), "0 applications");
    EXPECT_TRUE(pane.scanningSymbol()->isHidden());
    pane.rescanButton()->click();
    EXPECT_EQ(pane.statusLabel()->text(), "Scanning\u2026");
    EXPECT_FALSE(pane.scanningSymbol()->isHidden());
    sim.runUntilIdle();
    EXPECT_EQ(pane.statusLabel()->text(), "0 applications");
    EXPECT_TRUE(pane.scanningSymbol()->isHidden());
}

TEST_F(SourcesPaneTest, FolderRowsShowTheirPathsAndRemoveTheirFolder) {
    settings.extraDirectories.set({home + "/Apps", "/opt/apps", home + "ward/Apps"});
    ASSERT_EQ(pane.folderRowCount(), 3u);
    EXPECT_EQ(static_cast<ElidedPathLabel*>(pane.folderLabel(0))->path(), "~/Apps");
    EXPECT_EQ(static_cast<ElidedPathLabel*>(pane.folderLabel(1))->path(), "/opt/apps");
    EXPECT_EQ(static_cast<ElidedPathLabel*>(pane.folderLabel(2))->path(),
              QString::fromStdString(home + "ward/Apps"));

    pane.removeFolderButton(1)->click();
    EXPECT_EQ(settings.extraDirectories(), (std::vector<std::string>{home + "/Apps", home + "ward/Apps"}));
    EXPECT_EQ(pane.folderRowCount(), 2u);
    EXPECT_EQ(static_cast<ElidedPathLabel*>(pane.folderLabel(1))->path(),
              QString::fromStdString(home + "ward/Apps"));
}

TEST_F(SourcesPaneTest, ALongPathIsCutAtItsStart) {
    const std::string deep = "/opt/a-rather-long-folder-name/and-another-one/and-one-more/Applications";
    settings.extraDirectories.set({deep});
    pane.resize(260, 600);
    pane.show();
    QCoreApplication::processEvents();
    const QString shown = pane.folderLabel(0)->text();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/Applications")) << shown.toStdString();
}

TEST_F(SourcesPaneTest, AddFolderOpensAChooserOfSeveralFoldersAndAddsWhatIsChosen) {
    const auto a = home + "/A";
    const auto b = home + "/B";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    pane.show();
    pane.addFolderButton()->click(); // returns at once: no loop of its own
    QFileDialog* chooser = pane.folderChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(chooser->labelText(QFileDialog::Accept), "Add");
    EXPECT_EQ(chooser->windowTitle(), "Choose folders to search for applications.");
    auto* list = chooser->findChild<QAbstractItemView*>("listView");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Two folders picked in the list, as a person would with Ctrl held.
    QSignalSpy loaded(chooser->findChild<QFileSystemModel*>(), &QFileSystemModel::directoryLoaded);
    chooser->setDirectory(QString::fromStdString(home));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
    auto* files = static_cast<QFileSystemModel*>(chooser->findChild<QFileSystemModel*>());
    auto* proxy = list->model();
    auto indexOf = [&](const std::string& path) {
        QModelIndex source = files->index(QString::fromStdString(path));
        auto* sorting = qobject_cast<QAbstractProxyModel*>(proxy);
        return sorting ? sorting->mapFromSource(source) : source;
    };
    list->selectionModel()->select(indexOf(a), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(indexOf(b), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(chooser->selectedFiles(), (QStringList{QString::fromStdString(a), QString::fromStdString(b)}));
    QMetaObject::invokeMethod(chooser, "accept");
    EXPECT_EQ(settings.extraDirectories(), (std::vector<std::string>{a, b}));
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.folderRowCount(), 2u);

    // Cancelled: nothing changes.
    pane.addFolderButton()->click();
    ASSERT_NE(pane.folderChooser(), nullptr);
    const auto writes = sim.userDefaults().writeCount();
    pane.folderChooser()->reject();
    EXPECT_EQ(sim.userDefaults().writeCount(), writes);
    EXPECT_EQ(settings.extraDirectories(), (std::vector<std::string>{a, b}));
}

TEST_F(SourcesPaneTest, ScriptAndLearnedOrderButtonsDoTheirWork) {
    pane.openScriptsFolderButton()->click();
    EXPECT_EQ(sim.workspace().openedFiles, std::vector<std::string>{ScriptsIndex::directory()});
    pane.addExampleScriptButton()->click();
    EXPECT_TRUE(std::filesystem::exists(SourcesPaneModel::exampleScriptPath()));
    sim.runUntilIdle();
    EXPECT_EQ(pane.scriptsToggle()->description()->text(), "1 script found");

    controller.usage().record("app:one", "on");
    pane.forgetButton()->click();
    EXPECT_TRUE(controller.usage().records().empty());
}

TEST(SourcesPaneLifetimeTest, ChangesAfterThePaneIsGoneReachNoOne) {
    qtApplication();
    SimPlatform sim;
    VeltoController controller;
    auto* pane = new SourcesPane(controller);
    pane->rescanButton()->click();
    delete pane;
    controller.settings().extraDirectories.set({"/opt/apps"});
    sim.runUntilIdle(); // the rescan it started ends with a refresh of the controller alone
    EXPECT_FALSE(controller.indexer().isScanning()());
}

} // namespace
} // namespace velto
