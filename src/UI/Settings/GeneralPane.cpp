#include "UI/Settings/GeneralPane.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/SymbolGlyphs.hpp"
#include "UI/LauncherFonts.hpp"
#include "UI/Settings/FormRows.hpp"
#include "UI/Settings/ShortcutRecorderButton.hpp"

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

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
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
    return hyper_->box();
}
QCheckBox* GeneralPane::switcherToggle() const {
    return switcher_->box();
}
QCheckBox* GeneralPane::commandTabToggle() const {
    return commandTab_->box();
}

QWidget* GeneralPane::sizeRow(QSlider*& slider, QLabel*& label, void (GeneralSettingsModel::*set)(double)) {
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
    FormRows::styleAsExplanation(label);
    label->setFont(font());
    layout->addWidget(slider);
    layout->addWidget(label);
    // Every step while dragging writes the setting.
    connect(slider, &QSlider::valueChanged, this,
            [this, set](int position) { ((*model_).*set)(double(position * sizeStep)); });
    return FormRows::labelledRow("Icon size", content);
}

QWidget* GeneralPane::permissionRow(int index) {
    auto rows = model_->permissionRows();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(new QLabel(q(rows[index].title), row));
    auto& widgets = permissions_[index];
    widgets.detail = FormRows::explanation(q(rows[index].detail));
    column->addWidget(widgets.detail);
    layout->addLayout(column, 1);
    widgets.granted = new QLabel(row);
    widgets.granted->setTextFormat(Qt::RichText);
    widgets.granted->setText(QString("<span style=\"font-family:'%1'\">%2</span> Granted")
                                 .arg(QString::fromLatin1(SymbolGlyphs::fontFamily),
                                      q(SymbolGlyphs::text("checkmark.circle.fill"))));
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
    auto* form = FormRows::form(this);

    // Activation
    auto activation = FormRows::section(form, GeneralSettingsModel::activationHeader);
    activation_ = new QComboBox;
    activation_->setObjectName("activationPicker");
    for (auto choice : activationCases) {
        activation_->addItem(q(GeneralSettingsModel::choiceText(choice)), int(choice));
    }
    connect(activation_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_->setActivation(Activation(activation_->itemData(index).toInt())); });
    activation.rows->addWidget(FormRows::labelledRow("Summon Velto with", activation_));
    shortcut_ = new ShortcutRecorderButton(
        [this] { return std::optional<KeyCombo>(model_->settings().keyCombo()); },
        [this](std::optional<KeyCombo> combo) { model_->setKeyCombo(combo); }, false);
    shortcut_->setObjectName("shortcutRecorder");
    shortcutRow_ = FormRows::labelledRow("Shortcut", shortcut_);
    activation.rows->addWidget(shortcutRow_);
    shortcutWarning_ = new WarningLabel;
    activation.rows->addWidget(shortcutWarning_);
    activationExplanation_ = FormRows::explanation({});
    activationExplanation_->setObjectName("activationExplanation");
    activation.rows->addWidget(activationExplanation_);
    listenerWarning_ = new WarningLabel;
    activation.rows->addWidget(listenerWarning_);

    // Caps Lock
    hyperFooter_ = FormRows::explanation({});
    auto hyper = FormRows::section(form, GeneralSettingsModel::hyperKeyHeader, hyperFooter_);
    hyper_ = new DescribedToggle("Use Caps Lock as Hyper", "⌃⌥⌘⇧ held together");
    connect(hyper_->box(), &QCheckBox::toggled, this, [this](bool on) { model_->setCapsLockIsHyper(on); });
    hyper.rows->addWidget(hyper_);
    hyperWarning_ = new WarningLabel;
    hyper.rows->addWidget(hyperWarning_);

    // Emoji & Symbols
    auto glyphs =
        FormRows::section(form, GeneralSettingsModel::glyphHeader,
                          FormRows::explanation(QString::fromUtf8(GeneralSettingsModel::glyphFooter)));
    picker_ = new ShortcutRecorderButton(
        [this] { return model_->settings().glyphCombo(); },
        [this](std::optional<KeyCombo> combo) { model_->setGlyphCombo(combo); }, true);
    picker_->setObjectName("pickerRecorder");
    glyphs.rows->addWidget(FormRows::labelledRow("Picker shortcut", picker_));

    // App Switcher
    auto strip =
        FormRows::section(form, GeneralSettingsModel::switcherHeader,
                          FormRows::explanation(QString::fromUtf8(GeneralSettingsModel::switcherFooter)));
    switcher_ = new DescribedToggle("Show running apps above the search field", "⌥1–⌥9 switch to them");
    connect(switcher_->box(), &QCheckBox::toggled, this,
            [this](bool on) { model_->setShowsAppSwitcher(on); });
    strip.rows->addWidget(switcher_);
    switcherSizeRow_ = sizeRow(switcherSize_, switcherSizeLabel_, &GeneralSettingsModel::setSwitcherIconSize);
    strip.rows->addWidget(switcherSizeRow_);
    background_ = new DescribedToggle("Background", "Off leaves the icons floating over the desktop");
    connect(background_->box(), &QCheckBox::toggled, this,
            [this](bool on) { model_->setSwitcherHasBackground(on); });
    strip.rows->addWidget(background_);
    commandTab_ = new DescribedToggle("Use Velto's switcher for ⌘⇥",
                                      "Hold ⌘ and press ⇥ to step through, release to switch");
    connect(commandTab_->box(), &QCheckBox::toggled, this,
            [this](bool on) { model_->setReplacesCommandTab(on); });
    strip.rows->addWidget(commandTab_);
    commandTabSizeRow_ =
        sizeRow(commandTabSize_, commandTabSizeLabel_, &GeneralSettingsModel::setCommandTabIconSize);
    strip.rows->addWidget(commandTabSizeRow_);
    position_ = new QComboBox;
    position_->setObjectName("positionPicker");
    for (auto position : commandTabPositionCases) {
        position_->addItem(q(GeneralSettingsModel::positionText(position)), int(position));
    }
    connect(position_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_->setCommandTabPosition(CommandTabPosition(position_->itemData(index).toInt()));
    });
    positionRow_ = FormRows::labelledRow("Position", position_);
    strip.rows->addWidget(positionRow_);

    // Permissions, with the troubleshooting row under them.
    auto* troubleshootRow = new QWidget;
    auto* troubleshootLayout = new QHBoxLayout(troubleshootRow);
    troubleshootLayout->setContentsMargins(0, 0, 0, 0);
    troubleshootLayout->addWidget(
        FormRows::explanation(QString::fromUtf8(GeneralSettingsModel::troubleshootText)), 1);
    auto* troubleshoot = new QPushButton("Troubleshoot…", troubleshootRow);
    troubleshoot->setObjectName("troubleshootButton");
    connect(troubleshoot, &QPushButton::clicked, this, [this] { model_->troubleshoot(); });
    troubleshootLayout->addWidget(troubleshoot);
    auto permissions = FormRows::section(form, GeneralSettingsModel::permissionsHeader, troubleshootRow);
    permissions.rows->addWidget(permissionRow(0));
    permissions.rows->addWidget(permissionRow(1));

    // Startup
    auto startup = FormRows::section(form, GeneralSettingsModel::startupHeader);
    login_ = new QCheckBox("Open Velto at login");
    login_->setObjectName("loginToggle");
    connect(login_, &QCheckBox::toggled, this, [this](bool on) { model_->setLaunchAtLogin(on); });
    startup.rows->addWidget(login_);
    form->addStretch(1);
}

void GeneralPane::sync() {
    const auto& m = *model_;
    const auto& s = m.settings();
    // What the settings say is shown, never written back.
    const QSignalBlocker b1(activation_), b2(hyper_->box()), b3(switcher_->box()), b4(background_->box()),
        b5(commandTab_->box()), b6(position_), b7(login_), b8(switcherSize_), b9(commandTabSize_);

    activation_->setCurrentIndex(activation_->findData(int(s.activation())));
    shortcutRow_->setVisible(m.showsShortcutRow());
    shortcut_->sync();
    const auto shortcutWarning = m.shortcutWarning();
    shortcutWarning_->setVisible(shortcutWarning.has_value());
    shortcutWarning_->setText(q(shortcutWarning.value_or("")));
    activationExplanation_->setText(q(m.activationExplanation()));
    const auto listenerWarning = m.listenerWarning();
    listenerWarning_->setVisible(listenerWarning.has_value());
    listenerWarning_->setText(q(listenerWarning.value_or("")));

    hyper_->box()->setChecked(s.capsLockIsHyper());
    const auto hyperWarning = m.hyperKeyWarning();
    hyperWarning_->setVisible(hyperWarning.has_value());
    hyperWarning_->setText(q(hyperWarning.value_or("")));
    hyperFooter_->setText(q(m.hyperKeyExplanation()));

    picker_->sync();

    switcher_->box()->setChecked(s.showsAppSwitcher());
    switcherSizeRow_->setVisible(m.showsSwitcherRows());
    background_->setVisible(m.showsSwitcherRows());
    switcherSize_->setValue(sliderPosition(s.switcherIconSize()));
    switcherSizeLabel_->setText(q(GeneralSettingsModel::sizeLabel(s.switcherIconSize())));
    background_->box()->setChecked(s.switcherHasBackground());
    commandTab_->box()->setChecked(s.replacesCommandTab());
    commandTabSizeRow_->setVisible(m.showsCommandTabRows());
    positionRow_->setVisible(m.showsCommandTabRows());
    commandTabSize_->setValue(sliderPosition(s.commandTabIconSize()));
    commandTabSizeLabel_->setText(q(GeneralSettingsModel::sizeLabel(s.commandTabIconSize())));
    position_->setCurrentIndex(position_->findData(int(s.commandTabPosition())));

    const auto rows = m.permissionRows();
    for (std::size_t i = 0; i < rows.size() && i < 2; ++i) {
        permissions_[i].detail->setText(q(rows[i].detail));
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
