#include "UI/Settings/FormSection.hpp"

#include "UI/Settings/PaneStyle.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velto {

FormSection::FormSection(const QString& header, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    header_ = new QLabel(header, this);
    QFont bold = header_->font();
    bold.setWeight(QFont::DemiBold);
    header_->setFont(bold);
    layout->addWidget(header_);

    // The desktop style's own panel on the base colour: it takes the look of the user's theme, and no style
    // sheet stands over the rows.
    auto* body = new QFrame(this);
    body->setFrameShape(QFrame::StyledPanel);
    body->setAutoFillBackground(true);
    body->setBackgroundRole(QPalette::Base);
    rows_ = new QVBoxLayout(body);
    rows_->setContentsMargins(10, 8, 10, 8);
    rows_->setSpacing(8);
    layout->addWidget(body);
}

void FormSection::addRow(QWidget* row) {
    rows_->addWidget(row);
}

void FormSection::addRow(QLayout* row) {
    rows_->addLayout(row);
}

QWidget* FormSection::addLabelledRow(const QString& label, QWidget* control) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, row);
    line->addWidget(title);
    line->addStretch(1);
    line->addWidget(control);
    addRow(row);
    return row;
}

void FormSection::setFooter(const QString& text) {
    if (!footer_) {
        footer_ = PaneStyle::explanation(text, this);
        setFooter(static_cast<QWidget*>(footer_));
    }
    footer_->setText(text);
}

void FormSection::setFooter(QWidget* footer) {
    footer->setParent(this);
    footer->setContentsMargins(2, 0, 2, 0);
    layout()->addWidget(footer);
}

} // namespace velto
