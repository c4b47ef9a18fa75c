#include "UI/Settings/SourcesPane.hpp"

#include "UI/Settings/ElidedPathLabel.hpp"
#include "UI/Settings/FormSection.hpp"
#include "UI/Settings/PaneLayout.hpp"
#include "UI/Settings/PaneStyle.hpp"
#include "UI/Settings/TwoLineToggle.hpp"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velto {

using Model = SourcesPaneModel;
using PaneStyle::qt;

SourcesPane::SourcesPane(VeltoController& controller, QWidget* parent)
    : SourcesPane(std::make_unique<SourcesPaneModel>(controller), parent) {}

SourcesPane::SourcesPane(std::unique_ptr<SourcesPaneModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* page = PaneLayout::page(*this);
    page->addWidget(applicationsSection());
    page->addWidget(sourcesSection());
    page->addWidget(scriptsSection());
    page->addWidget(learnedOrderSection());
    page->addStretch(1);
    render();
    subscription_ = model_->observe([this] { render(); });
}

SourcesPane::~SourcesPane() {
    subscription_.reset();
}

QWidget* SourcesPane::applicationsSection() {
    auto* section = new FormSection(qt(Model::applicationsHeader));
    auto* folders = new QWidget;
    folders_ = new QVBoxLayout(folders);
    folders_->setContentsMargins(0, 0, 0, 0);
    folders_->setSpacing(6);
    section->addRow(folders);

    auto* buttons = new QHBoxLayout;
    addFolder_ = PaneStyle::button(qt(Model::addFolderTitle), "plus");
    QObject::connect(addFolder_, &QPushButton::clicked, this, [this] { chooseFolders(); });
    rescan_ = new QPushButton(qt(Model::rescanTitle));
    QObject::connect(rescan_, &QPushButton::clicked, this, [this] { model_->rescan(); });
    buttons->addWidget(addFolder_);
    buttons->addWidget(rescan_);
    buttons->addStretch(1);
    status_ = PaneStyle::explanation(QString());
    status_->setWordWrap(false);
    const int side = QFontMetrics(status_->font()).height();
    scanning_ =
        PaneStyle::symbolLabel("arrow.triangle.2.circlepath", side, PaneStyle::secondaryColor(*status_));
    buttons->addWidget(scanning_);
    buttons->addWidget(status_);
    section->addRow(buttons);
    section->setFooter(qt(Model::applicationsFooter));
    return section;
}

TwoLineToggle* SourcesPane::makeToggle(const SourcesPaneModel::Source& source) {
    auto* toggle = new TwoLineToggle;
    toggle->onToggled = [this, setting = source.setting](bool on) { model_->setIncluded(setting, on); };
    return toggle;
}

QWidget* SourcesPane::sourcesSection() {
    auto* section = new FormSection(qt(Model::sourcesHeader));
    for (std::size_t index = 0; index < toggles_.size(); ++index) {
        toggles_[index] = makeToggle(Model::sources()[index]);
        section->addRow(toggles_[index]);
    }
    section->setFooter(qt(Model::sourcesFooter));
    return section;
}

QWidget* SourcesPane::scriptsSection() {
    auto* section = new FormSection(qt(Model::scriptsHeader));
    scriptsToggle_ = makeToggle(Model::scriptsSource());
    section->addRow(scriptsToggle_);
    auto* buttons = new QHBoxLayout;
    openScripts_ = PaneStyle::button(qt(Model::openScriptsFolderTitle), "folder");
    QObject::connect(openScripts_, &QPushButton::clicked, this, [this] { model_->openScriptsFolder(); });
    addExample_ = new QPushButton(qt(Model::addExampleScriptTitle));
    QObject::connect(addExample_, &QPushButton::clicked, this, [this] { model_->addExampleScript(); });
    buttons->addWidget(openScripts_);
    buttons->addWidget(addExample_);
    buttons->addStretch(1);
    section->addRow(buttons);
    section->setFooter(qt(Model::scriptsFooter));
    return section;
}

QWidget* SourcesPane::learnedOrderSection() {
    auto* section = new FormSection(qt(Model::learnedOrderHeader));
    auto* buttons = new QHBoxLayout;
    forget_ = new QPushButton(qt(Model::forgetTitle));
    QObject::connect(forget_, &QPushButton::clicked, this, [this] { model_->forgetLearnedOrder(); });
    buttons->addWidget(forget_);
    buttons->addStretch(1);
    section->addRow(buttons);
    section->addRow(PaneStyle::explanation(qt(Model::learnedOrderExplanation)));
    return section;
}

QFileDialog* SourcesPane::folderChooser() const {
    return chooser_;
}

void SourcesPane::chooseFolders() {
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    auto* dialog = new QFileDialog(this, qt(Model::addFolderMessage));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    // Qt's own chooser: it can take several folders at once, which the desktop's portal chooser cannot.
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog->setLabelText(QFileDialog::Accept, qt(Model::addFolderPrompt));
    for (const char* name : {"listView", "treeView"}) {
        if (auto* view = dialog->findChild<QAbstractItemView*>(name)) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    QObject::connect(dialog, &QFileDialog::accepted, this, [this, dialog] {
        std::vector<std::string> chosen;
        for (const auto& path : dialog->selectedFiles()) {
            chosen.push_back(path.toStdString());
        }
        model_->addFolders(chosen);
    });
    chooser_ = dialog;
    window()->activateWindow();
    dialog->open(); // returns at once; the answer arrives through accepted
}

void SourcesPane::render() {
    renderFolders();
    const auto status = model_->applicationStatus();
    scanning_->setVisible(status.isScanning);
    if (status_->text() != qt(status.text)) {
        status_->setText(qt(status.text));
    }
    for (std::size_t index = 0; index < toggles_.size(); ++index) {
        const auto shown = model_->toggle(Model::sources()[index]);
        toggles_[index]->setState(qt(shown.title), qt(shown.description), shown.isOn);
    }
    const auto scripts = model_->toggle(Model::scriptsSource());
    scriptsToggle_->setState(qt(scripts.title), qt(scripts.description), scripts.isOn);
}

void SourcesPane::renderFolders() {
    auto folders = model_->folders();
    if (folders == shownFolders_) {
        return;
    }
    for (auto& row : folderRows_) {
        // Out of sight at once, deleted later: the click that removed it came from its own button.
        folders_->removeWidget(row.widget);
        row.widget->hide();
        row.widget->deleteLater();
    }
    folderRows_.clear();
    for (const auto& folder : folders) {
        FolderRow row;
        row.widget = new QWidget;
        auto* line = new QHBoxLayout(row.widget);
        line->setContentsMargins(0, 0, 0, 0);
        const int side = QFontMetrics(row.widget->font()).height();
        line->addWidget(PaneStyle::symbolLabel("folder", side, PaneStyle::secondaryColor(*row.widget)));
        row.label = new ElidedPathLabel(qt(folder.displayPath));
        line->addWidget(row.label, 1);
        row.remove = new QToolButton;
        row.remove->setAutoRaise(true);
        row.remove->setIcon(
            PaneStyle::symbolIcon("minus.circle.fill", 16, PaneStyle::secondaryColor(*row.remove)));
        row.remove->setAccessibleName(QStringLiteral("Remove %1").arg(qt(folder.displayPath)));
        QObject::connect(row.remove, &QToolButton::clicked, this,
                         [this, path = folder.path] { model_->removeFolder(path); });
        line->addWidget(row.remove);
        folders_->addWidget(row.widget);
        folderRows_.push_back(row);
    }
    shownFolders_ = std::move(folders);
}

} // namespace velto
