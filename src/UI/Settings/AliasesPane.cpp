#include "UI/Settings/AliasesPane.hpp"

#include "UI/Settings/FormSection.hpp"
#include "UI/Settings/ListRows.hpp"
#include "UI/Settings/PaneLayout.hpp"
#include "UI/Settings/PaneStyle.hpp"
#include "UI/Settings/WarningLines.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto {

namespace {

const ListRows::Fields<URLAlias, 2> fields{&URLAlias::alias, &URLAlias::url};

} // namespace

AliasesPane::AliasesPane(VeltoSettings& settings, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<AliasesPaneModel>(settings)) {
    using Model = AliasesPaneModel;
    using PaneStyle::qt;
    auto* page = PaneLayout::page(*this);

    auto* section = new FormSection(qt(Model::header));
    rows_ = new ListRows({{qt(Model::aliasTitle), Model::aliasWidth, qt(Model::aliasPrompt), false, false},
                          {qt(Model::urlTitle), 0, qt(Model::urlPrompt), true, true}},
                         Model::removeWidth, Model::columnSpacing, qt(Model::removeHelp));
    rows_->editWith(model_->aliases(), fields);
    section->addRow(rows_);

    auto* buttons = new QHBoxLayout;
    add_ = PaneStyle::button(qt(Model::addTitle), "plus");
    QObject::connect(add_, &QPushButton::clicked, this, [this] { model_->aliases().add(); });
    buttons->addWidget(add_);
    buttons->addStretch(1);
    section->addRow(buttons);

    warnings_ = new WarningLines;
    section->addRow(warnings_);
    section->setFooter(qt(Model::footer));
    page->addWidget(section);
    page->addStretch(1);

    render();
    subscription_ = model_->observe([this] { render(); });
}

AliasesPane::~AliasesPane() {
    subscription_.reset();
}

void AliasesPane::render() {
    rows_->setRows(model_->rows(), fields);
    warnings_->setTexts(model_->warnings());
}

} // namespace velto
