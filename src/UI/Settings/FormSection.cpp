#include "UI/Settings/FormSection.hpp"

#include "UI/Settings/PaneStyle.hpp"

#include <QFrame>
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

    auto* body = new QFrame(this);
    // Only the surface itself: the rows keep the desktop's own look.
    body->setObjectName("formSectionBody");
    body->setStyleSheet("QFrame#formSectionBody { background: palette(base); border: 1px solid palette(mid); "
                        "border-radius: 6px; }");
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

void FormSection::setFooter(const QString& text) {
    if (!footer_) {
        footer_ = PaneStyle::explanation(text, this);
        footer_->setContentsMargins(2, 0, 2, 0);
        layout()->addWidget(footer_);
    }
    footer_->setText(text);
}

} // namespace velto
