#include "UI/Settings/BangsPane.hpp"

#include "UI/Settings/FormSection.hpp"
#include "UI/Settings/ListRows.hpp"
#include "UI/Settings/PaneLayout.hpp"
#include "UI/Settings/PaneStyle.hpp"
#include "UI/Settings/WarningLines.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto {

namespace {

// The three fields of a row, in column order.
const ListRows::Fields<Bang, 3> fields{&Bang::keyword, &Bang::name, &Bang::urlTemplate};

} // namespace

BangsPane::BangsPane(VeltoController& controller, QWidget* parent)
    : BangsPane(std::make_unique<BangsPaneModel>(controller), parent) {}

BangsPane::BangsPane(std::unique_ptr<BangsPaneModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    using Model = BangsPaneModel;
    using PaneStyle::qt;
    auto* page = PaneLayout::page(*this);

    auto* search = new FormSection(qt(Model::engineHeader));
    engine_ = new QComboBox;
    engine_->setAccessibleName(qt(Model::engineLabel));
    for (auto engine : webSearchEngineCases) {
        engine_->addItem(qt(displayName(engine)), static_cast<int>(engine));
    }
    // activated, not currentIndexChanged: only the person's choice is stored and refreshes.
    QObject::connect(engine_, &QComboBox::activated, this, [this](int index) {
        model_->setEngine(static_cast<WebSearchEngine>(engine_->itemData(index).toInt()));
    });
    search->addLabelledRow(qt(Model::engineLabel), engine_);
    search->setFooter(qt(Model::engineFooter));
    page->addWidget(search);

    auto* bangs = new FormSection(qt(Model::bangsHeader));
    rows_ = new ListRows({{qt(Model::keyTitle), Model::keyWidth, qt(Model::keyPrompt), true, false},
                          {qt(Model::nameTitle), Model::nameWidth, qt(Model::namePrompt), false, false},
                          {qt(Model::templateTitle), 0, qt(Model::templatePrompt), true, true}},
                         Model::removeWidth, Model::columnSpacing, qt(Model::removeHelp));
    rows_->editWith(model_->bangs(), fields);
    bangs->addRow(rows_);

    auto* buttons = new QHBoxLayout;
    add_ = PaneStyle::button(qt(Model::addTitle), "plus");
    QObject::connect(add_, &QPushButton::clicked, this, [this] { model_->bangs().add(); });
    restore_ = new QPushButton(qt(Model::restoreTitle));
    QObject::connect(restore_, &QPushButton::clicked, this, [this] { model_->restoreDefaults(); });
    buttons->addWidget(add_);
    buttons->addStretch(1);
    buttons->addWidget(restore_);
    bangs->addRow(buttons);

    warnings_ = new WarningLines;
    bangs->addRow(warnings_);
    bangs->setFooter(qt(Model::explanation()));
    page->addWidget(bangs);
    page->addStretch(1);

    render();
    subscription_ = model_->observe([this] { render(); });
}

BangsPane::~BangsPane() {
    subscription_.reset();
}

void BangsPane::render() {
    const int engineIndex = engine_->findData(static_cast<int>(model_->engine()));
    if (engine_->currentIndex() != engineIndex) {
        engine_->setCurrentIndex(engineIndex);
    }
    rows_->setRows(model_->rows(), fields);
    warnings_->setTexts(model_->warnings());
}

} // namespace velto
