#pragma once
// The "Sources" tab of the settings: the extra folders searched for applications with the rescan and the
// count, the switches of the item sources with their counts, the scripts folder and its example script,
// and forgetting the learned order. Draws what its model says and redraws whenever the settings or the
// sources change, a scan starting or ending included. "Add Folder…" opens the desktop's folder chooser
// without waiting in a loop of its own. Main thread only; owned by its parent.

#include "Settings/SourcesPaneModel.hpp"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QFileDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace velto {

class TwoLineToggle;

class SourcesPane final : public QWidget {
public:
    explicit SourcesPane(VeltoController& controller, QWidget* parent = nullptr);
    SourcesPane(std::unique_ptr<SourcesPaneModel> model, QWidget* parent = nullptr);
    ~SourcesPane() override;

    // What the tests reach.
    std::size_t folderRowCount() const { return folderRows_.size(); }
    QLabel* folderLabel(std::size_t row) const { return folderRows_.at(row).label; }
    QToolButton* removeFolderButton(std::size_t row) const { return folderRows_.at(row).remove; }
    QPushButton* addFolderButton() const { return addFolder_; }
    QPushButton* rescanButton() const { return rescan_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* scanningSymbol() const { return scanning_; }
    TwoLineToggle* sourceToggle(std::size_t index) const { return toggles_.at(index); }
    TwoLineToggle* scriptsToggle() const { return scriptsToggle_; }
    QPushButton* openScriptsFolderButton() const { return openScripts_; }
    QPushButton* addExampleScriptButton() const { return addExample_; }
    QPushButton* forgetButton() const { return forget_; }
    // The folder chooser while it is open.
    QFileDialog* folderChooser() const;

private:
    struct FolderRow {
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
        QToolButton* remove = nullptr;
    };
    QWidget* applicationsSection();
    QWidget* sourcesSection();
    QWidget* scriptsSection();
    QWidget* learnedOrderSection();
    TwoLineToggle* makeToggle(const SourcesPaneModel::Source& source);
    void chooseFolders();
    void render();
    void renderFolders();

    std::unique_ptr<SourcesPaneModel> model_;
    QVBoxLayout* folders_ = nullptr;
    std::vector<SourcesPaneModel::Folder> shownFolders_;
    std::vector<FolderRow> folderRows_;
    QPushButton* addFolder_ = nullptr;
    QPushButton* rescan_ = nullptr;
    QLabel* scanning_ = nullptr;
    QLabel* status_ = nullptr;
    std::array<TwoLineToggle*, 6> toggles_{};
    TwoLineToggle* scriptsToggle_ = nullptr;
    QPushButton* openScripts_ = nullptr;
    QPushButton* addExample_ = nullptr;
    QPushButton* forget_ = nullptr;
    QPointer<QFileDialog> chooser_;
    Subscription subscription_; // ends before the model goes
};

} // namespace velto
