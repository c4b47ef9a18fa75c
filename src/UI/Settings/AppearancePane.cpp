#include "UI/Settings/AppearancePane.hpp"

#include "App/VeltoController.hpp"
#include "Launcher/SymbolGlyphs.hpp"
#include "UI/LauncherFonts.hpp"
#include "UI/Settings/FormSection.hpp"
#include "UI/Settings/PaneLayout.hpp"
#include "UI/Settings/PaneStyle.hpp"
#include "UI/Settings/TwoLineToggle.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace velto {

using PaneStyle::qt;

namespace {

constexpr double horizontalPadding = 10;
constexpr double verticalPadding = 6;
constexpr double childSpacing = 6;

QColor faded(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

FontSample::FontSample(QWidget* parent) : QWidget(parent) {
    setObjectName("fontSample");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FontSample::setMetrics(const LauncherMetrics& metrics) {
    if (metrics == metrics_) {
        return;
    }
    metrics_ = metrics;
    updateGeometry();
    update();
}

QSize FontSample::sizeHint() const {
    const double height = 2 * verticalPadding + metrics_.searchRowHeight() + childSpacing + 1 + childSpacing +
                          metrics_.rowHeight();
    return {300, int(std::ceil(height))};
}

void FontSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QColor text = colours.color(QPalette::WindowText);
    const QColor secondary = faded(text, 0.6);
    const QColor tertiary = faded(text, 0.4);

    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(background, faded(text, 0.1 * 0.35 * 2));

    const auto& m = metrics_;
    double x = horizontalPadding;
    double y = verticalPadding;
    const double width = this->width() - 2 * horizontalPadding;

    // The search row.
    QRectF searchRow(x, y, width, m.searchRowHeight());
    painter.setPen(secondary);
    QFont glyph = LauncherFonts::symbols(m.dragGlyphSize());
    painter.setFont(glyph);
    const double glyphWidth = m.dragGlyphSize();
    painter.drawText(QRectF(x, y, glyphWidth, searchRow.height()), Qt::AlignCenter,
                     qt(SymbolGlyphs::text("magnifyingglass")));
    painter.setPen(text);
    painter.setFont(LauncherFonts::text(m.base));
    painter.drawText(QRectF(x + glyphWidth + m.itemSpacing(), y, width, searchRow.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, "safari");
    y += searchRow.height() + childSpacing;

    // The divider.
    painter.fillRect(QRectF(x, y, width, 1), faded(text, 0.15 * 0.4 * 2));
    y += 1 + childSpacing;

    // The result row.
    const double side = m.iconSide();
    const double rowTop = y;
    const double rowHeight = m.rowHeight();
    painter.setPen(colours.color(QPalette::Highlight));
    painter.setFont(LauncherFonts::symbols(m.symbolSize()));
    painter.drawText(QRectF(x, rowTop + (rowHeight - side) / 2, side, side), Qt::AlignCenter,
                     qt(SymbolGlyphs::text("app.fill")));
    const double textX = x + side + m.itemSpacing();
    const QFont title = LauncherFonts::text(m.titleSize());
    const QFont subtitle = LauncherFonts::text(m.subtitleSize());
    const double titleHeight = QFontMetricsF(title).height();
    const double subtitleHeight = QFontMetricsF(subtitle).height();
    const double textTop = rowTop + (rowHeight - titleHeight - 1 - subtitleHeight) / 2;
    painter.setPen(text);
    painter.setFont(title);
    painter.drawText(QRectF(textX, textTop, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, "Safari");
    painter.setPen(secondary);
    painter.setFont(subtitle);
    painter.drawText(QRectF(textX, textTop + titleHeight + 1, width, subtitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, "/Applications");
    painter.setPen(tertiary);
    painter.setFont(LauncherFonts::text(m.accessorySize(), QFont::Medium));
    painter.drawText(QRectF(x, rowTop, width, rowHeight), Qt::AlignRight | Qt::AlignVCenter, "Application");
}

AppearancePane::AppearancePane(VeltoController& controller, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<AppearanceSettingsModel>(controller)) {
    setObjectName("appearancePane");
    build();
    changed_ = model_->changed.connect([this] { sync(); });
    sync();
}

AppearancePane::~AppearancePane() {
    changed_.reset();
}

QCheckBox* AppearancePane::glassToggle() const {
    return glass_->checkBox();
}
QCheckBox* AppearancePane::compactToggle() const {
    return compact_->checkBox();
}

void AppearancePane::build() {
    using Model = AppearanceSettingsModel;
    auto* page = PaneLayout::page(*this);

    auto* appearance = new FormSection(qt(Model::appearanceHeader));
    glass_ = new TwoLineToggle("Liquid Glass", "Off uses a solid panel instead");
    glass_->onToggled = [this](bool on) { model_->setUsesGlass(on); };
    appearance->addRow(glass_);
    compact_ = new TwoLineToggle("Compact mode", "Just the search field until you type");
    compact_->onToggled = [this](bool on) { model_->setStartsCompact(on); };
    appearance->addRow(compact_);

    auto* size = new QWidget;
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->setSpacing(10);
    fontSize_ = new QSlider(Qt::Horizontal, size);
    fontSize_->setObjectName("fontSizeSlider");
    fontSize_->setRange(int(Model::minimumFontSize), int(Model::maximumFontSize));
    fontSize_->setMinimumWidth(200);
    connect(fontSize_, &QSlider::valueChanged, this, [this](int value) { model_->setFontSize(value); });
    fontSizeLabel_ = new QLabel(size);
    fontSizeLabel_->setFixedWidth(44);
    fontSizeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PaneStyle::makeSecondary(*fontSizeLabel_);
    sizeLayout->addWidget(fontSize_);
    sizeLayout->addWidget(fontSizeLabel_);
    appearance->addLabelledRow("Font size", size);

    sample_ = new FontSample;
    appearance->addRow(sample_);

    auto* resetRow = new QHBoxLayout;
    fontReset_ = new QPushButton("Reset to Default");
    fontReset_->setObjectName("fontResetButton");
    connect(fontReset_, &QPushButton::clicked, this, [this] { model_->resetFontSize(); });
    resetRow->addWidget(fontReset_);
    resetRow->addStretch(1);
    appearance->addRow(resetRow);
    appearance->setFooter(qt(Model::appearanceFooter));
    page->addWidget(appearance);

    auto* results = new FormSection(qt(Model::resultsHeader));
    auto* stepper = new QHBoxLayout;
    resultsLabel_ = new QLabel;
    resultsLabel_->setObjectName("resultsLabel");
    stepper->addWidget(resultsLabel_);
    stepper->addStretch(1);
    fewer_ = new QToolButton;
    fewer_->setArrowType(Qt::DownArrow);
    fewer_->setObjectName("fewerResults");
    more_ = new QToolButton;
    more_->setArrowType(Qt::UpArrow);
    more_->setObjectName("moreResults");
    connect(fewer_, &QToolButton::clicked, this,
            [this] { model_->setMaximumResults(model_->settings().maximumResults() - 1); });
    connect(more_, &QToolButton::clicked, this,
            [this] { model_->setMaximumResults(model_->settings().maximumResults() + 1); });
    stepper->addWidget(fewer_);
    stepper->addWidget(more_);
    results->addRow(stepper);
    page->addWidget(results);

    auto* position = new FormSection(qt(Model::positionHeader));
    positionReset_ = new QPushButton("Reset to Default");
    positionReset_->setObjectName("positionResetButton");
    connect(positionReset_, &QPushButton::clicked, this, [this] { model_->resetPosition(); });
    position->addLabelledRow("Window position", positionReset_);
    position->addRow(PaneStyle::explanation(qt(Model::positionExplanation)));
    page->addWidget(position);
    page->addStretch(1);
}

void AppearancePane::sync() {
    const auto& m = *model_;
    const auto& s = m.settings();
    // The toggles pass on only clicks; the slider is quiet while it is set.
    const QSignalBlocker blocker(fontSize_);
    glass_->setOn(s.usesGlass());
    compact_->setOn(s.startsCompact());
    if (std::isfinite(s.fontSize())) {
        fontSize_->setValue(int(std::lround(s.fontSize())));
    }
    fontSizeLabel_->setText(qt(m.fontSizeLabel()));
    fontReset_->setEnabled(m.canResetFontSize());
    sample_->setMetrics(m.sampleMetrics());
    resultsLabel_->setText(qt(m.resultsLabel()));
    fewer_->setEnabled(m.canShowFewer());
    more_->setEnabled(m.canShowMore());
    positionReset_->setEnabled(m.canResetPosition());
}

} // namespace velto
