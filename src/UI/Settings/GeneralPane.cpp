#include "UI/Settings/GeneralPane.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/SymbolGlyphs.hpp"
#include "UI/LauncherFonts.hpp"
#include "UI/Settings/FormSection.hpp"
#include "UI/Settings/PaneLayout.hpp"
#include "UI/Settings/PaneStyle.hpp"
#include "UI/Settings/ShortcutRecorderButton.hpp"
#include "UI/Settings/TwoLineToggle.hpp"
#include "UI/Settings/WarningLines.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace velto {

using PaneStyle::qt;

namespace {

// A warning the model may give, as the lines shown under its row.
std::vector<std::string> lines(std::optional<std::string> warning) {
    std::vector<std::string> shown;
    if (warning) {
        shown.push_back(std::move(*warning));
    }
    return shown;
}

// The size sliders move in steps of 2 points: the slider counts steps.
constexpr int sizeStep = 2;
constexpr int smallestIcon = 16;
constexpr int largestIcon = 96;

int sliderPosition(double size) {
    if (!std::isfinite(size)) {
        return smallestIcon / sizeStep;
    }
    return int(std::clamp(std::round(size / sizeStep), double(smallestIcon / sizeStep),
                          double(largestIcon / sizeStep)));
}

} // namespace

GeneralPane::GeneralPane(VeltoController& controller, GeneralSettingsModel::Actions actions, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<GeneralSettingsModel>(controller, std::move(actions))) {
    setObjectName("generalPane");
    build();
    changed_ = model_->changed.connect([this] { sync(); });
    sync();
}

GeneralPane::~GeneralPane() {
    changed_.reset();
    model_->disappear();
}

QCheckBox* GeneralPane::hyperToggle() const {
    return hyper_->checkBox();
}
QCheckBox* GeneralPane::switcherToggle() const {
    return switcher_->checkBox();
}
QCheckBox* GeneralPane::commandTabToggle() const {
    return commandTab_->checkBox();
}

QWidget* GeneralPane::sizeControl(QSlider*& slider, QLabel*& label,
                                  void (GeneralSettingsModel::*set)(double)) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    slider = new QSlider(Qt::Horizontal, content);
    slider->setRange(smallestIcon / sizeStep, largestIcon / sizeStep);
    slider->setMinimumWidth(180);
    label = new QLabel(content);
    label->setFixedWidth(44);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PaneStyle::makeSecondary(*label);
    layout->addWidget(slider);
    layout->addWidget(label);
    // Every step while dragging writes the setting.
    connect(slider, &QSlider::valueChanged, this,
            [this, set](int position) { ((*model_).*set)(double(position * sizeStep)); });
    return content;
}

QWidget* GeneralPane::permissionRow(int index) {
    auto rows = model_->permissionRows();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new QLabel(qt(rows[index].title), row));
    auto& widgets = permissions_[index];
    widgets.detail = PaneStyle::explanation(qt(rows[index].detail), row);
    column->addWidget(widgets.detail);
    layout->addLayout(column, 1);
    widgets.granted = new QLabel(row);
    widgets.granted->setTextFormat(Qt::RichText);
    widgets.granted->setText(QString("<span style=\"font-family:'%1'\">%2</span> Granted")
                                 .arg(QString::fromLatin1(SymbolGlyphs::fontFamily),
                                      qt(SymbolGlyphs::text("checkmark.circle.fill"))));
    widgets.granted->setStyleSheet(QStringLiteral("color: #2e9e44;"));
    widgets.grant = new QPushButton("Grant…", row);
    widgets.grant->setObjectName(index == 0 ? "grantAccessibility" : "grantInputMonitoring");
    const auto pane = rows[index].pane;
    connect(widgets.grant, &QPushButton::clicked, this, [this, pane] { model_->grant(pane); });
    layout->addWidget(widgets.granted, 0, Qt::AlignTop);
    layout->addWidget(widgets.grant, 0, Qt::AlignTop);
    return row;
}

void GeneralPane::build() {
    auto* page = PaneLayout::page(*this);

    auto* activation = new FormSection(qt(GeneralSettingsModel::activationHeader));
    activation_ = new QComboBox;
    activation_->setObjectName("activationPicker");
    for (auto choice : activationCases) {
        activation_->addItem(qt(GeneralSettingsModel::choiceText(choice)), int(choice));
    }
    connect(activation_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_->setActivation(Activation(activation_->itemData(index).toInt())); });
    activation->addLabelledRow("Summon Velto with", activation_);
    shortcut_ = new ShortcutRecorderButton(
        [this] { return std::optional<KeyCombo>(model_->settings().keyCombo()); },
        [this](std::optional<KeyCombo> combo) { model_->setKeyCombo(combo); }, false);
    shortcut_->setObjectName("shortcutRecorder");
    shortcutRow_ = activation->addLabelledRow("Shortcut", shortcut_);
    shortcutWarning_ = new WarningLines;
    activation->addRow(shortcutWarning_);
    activationExplanation_ = PaneStyle::explanation({});
    activationExplanation_->setObjectName("activationExplanation");
    activation->addRow(activationExplanation_);
    listenerWarning_ = new WarningLines;
    activation->addRow(listenerWarning_);
    page->addWidget(activation);

    auto* hyper = new FormSection(qt(GeneralSettingsModel::hyperKeyHeader));
    hyper_ = new TwoLineToggle("Use Caps Lock as Hyper", "⌃⌥⌘⇧ held together");
    hyper_->onToggled = [this](bool on) { model_->setCapsLockIsHyper(on); };
    hyper->addRow(hyper_);
    hyperWarning_ = new WarningLines;
    hyper->addRow(hyperWarning_);
    hyper->setFooter(QString());
    hyperFooter_ = hyper->footer();
    page->addWidget(hyper);

    auto* glyphs = new FormSection(qt(GeneralSettingsModel::glyphHeader));
    picker_ = new ShortcutRecorderButton(
        [this] { return model_->settings().glyphCombo(); },
        [this](std::optional<KeyCombo> combo) { model_->setGlyphCombo(combo); }, true);
    picker_->setObjectName("pickerRecorder");
    glyphs->addLabelledRow("Picker shortcut", picker_);
    glyphs->setFooter(QString::fromUtf8(GeneralSettingsModel::glyphFooter));
    page->addWidget(glyphs);

    auto* strip = new FormSection(qt(GeneralSettingsModel::switcherHeader));
    switcher_ = new TwoLineToggle("Show running apps above the search field", "⌥1–⌥9 switch to them");
    switcher_->onToggled = [this](bool on) { model_->setShowsAppSwitcher(on); };
    strip->addRow(switcher_);
    switcherSizeRow_ =
        strip->addLabelledRow("Icon size", sizeControl(switcherSize_, switcherSizeLabel_,
                                                       &GeneralSettingsModel::setSwitcherIconSize));
    background_ = new TwoLineToggle("Background", "Off leaves the icons floating over the desktop");
    background_->onToggled = [this](bool on) { model_->setSwitcherHasBackground(on); };
    strip->addRow(background_);
    commandTab_ = new TwoLineToggle("Use Velto's switcher for ⌘⇥",
                                    "Hold ⌘ and press ⇥ to step through, release to switch");
    commandTab_->onToggled = [this](bool on) { model_->setReplacesCommandTab(on); };
    strip->addRow(commandTab_);
    commandTabSizeRow_ =
        strip->addLabelledRow("Icon size", sizeControl(commandTabSize_, commandTabSizeLabel_,
                                                       &GeneralSettingsModel::setCommandTabIconSize));
    position_ = new QComboBox;
    position_->setObjectName("positionPicker");
    for (auto position : commandTabPositionCases) {
        position_->addItem(qt(GeneralSettingsModel::positionText(position)), int(position));
    }
    connect(position_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_->setCommandTabPosition(CommandTabPosition(position_->itemData(index).toInt()));
    });
    positionRow_ = strip->addLabelledRow("Position", position_);
    strip->setFooter(QString::fromUtf8(GeneralSettingsModel::switcherFooter));
    page->addWidget(strip);

    // The permissions, with the troubleshooting row under them.
    auto* permissions = new FormSection(qt(GeneralSettingsModel::permissionsHeader));
    permissions->addRow(permissionRow(0));
    permissions->addRow(permissionRow(1));
    auto* troubleshootRow = new QWidget;
    auto* troubleshootLayout = new QHBoxLayout(troubleshootRow);
    troubleshootLayout->setContentsMargins(0, 0, 0, 0);
    troubleshootLayout->addWidget(
        PaneStyle::explanation(QString::fromUtf8(GeneralSettingsModel::troubleshootText), troubleshootRow),
        1);
    auto* troubleshoot = new QPushButton("Troubleshoot…", troubleshootRow);
    troubleshoot->setObjectName("troubleshootButton");
    connect(troubleshoot, &QPushButton::clicked, this, [this] { model_->troubleshoot(); });
    troubleshootLayout->addWidget(troubleshoot);
    permissions->setFooter(troubleshootRow);
    page->addWidget(permissions);

    auto* startup = new FormSection(qt(GeneralSettingsModel::startupHeader));
    login_ = new QCheckBox("Open Velto at login");
    login_->setObjectName("loginToggle");
    connect(login_, &QCheckBox::toggled, this, [this](bool on) { model_->setLaunchAtLogin(on); });
    startup->addRow(login_);
    page->addWidget(startup);
    page->addStretch(1);
}

void GeneralPane::sync() {
    const auto& m = *model_;
    const auto& s = m.settings();
    // What the settings say is shown, never written back: the toggles pass on only clicks, the other
    // controls are quiet while they are set.
    const QSignalBlocker b1(activation_), b2(position_), b3(login_), b4(switcherSize_), b5(commandTabSize_);

    activation_->setCurrentIndex(activation_->findData(int(s.activation())));
    shortcutRow_->setVisible(m.showsShortcutRow());
    shortcut_->sync();
    shortcutWarning_->setTexts(lines(m.shortcutWarning()));
    activationExplanation_->setText(qt(m.activationExplanation()));
    listenerWarning_->setTexts(lines(m.listenerWarning()));

    hyper_->setOn(s.capsLockIsHyper());
    hyperWarning_->setTexts(lines(m.hyperKeyWarning()));
    hyperFooter_->setText(qt(m.hyperKeyExplanation()));

    picker_->sync();

    switcher_->setOn(s.showsAppSwitcher());
    switcherSizeRow_->setVisible(m.showsSwitcherRows());
    background_->setVisible(m.showsSwitcherRows());
    switcherSize_->setValue(sliderPosition(s.switcherIconSize()));
    switcherSizeLabel_->setText(qt(GeneralSettingsModel::sizeLabel(s.switcherIconSize())));
    background_->setOn(s.switcherHasBackground());
    commandTab_->setOn(s.replacesCommandTab());
    commandTabSizeRow_->setVisible(m.showsCommandTabRows());
    positionRow_->setVisible(m.showsCommandTabRows());
    commandTabSize_->setValue(sliderPosition(s.commandTabIconSize()));
    commandTabSizeLabel_->setText(qt(GeneralSettingsModel::sizeLabel(s.commandTabIconSize())));
    position_->setCurrentIndex(position_->findData(int(s.commandTabPosition())));

    const auto rows = m.permissionRows();
    for (std::size_t i = 0; i < rows.size() && i < 2; ++i) {
        permissions_[i].detail->setText(qt(rows[i].detail));
        permissions_[i].granted->setVisible(rows[i].isGranted);
        permissions_[i].grant->setVisible(!rows[i].isGranted);
    }
    login_->setChecked(s.launchAtLogin());
}

void GeneralPane::showEvent(QShowEvent* event) {
    model_->appear();
    QWidget::showEvent(event);
}

void GeneralPane::hideEvent(QHideEvent* event) {
    model_->disappear();
    QWidget::hideEvent(event);
}

} // namespace velto
