#include "UI/Settings/WarningLines.hpp"

#include "UI/Settings/PaneStyle.hpp"

#include <QVBoxLayout>

namespace velto {

WarningLines::WarningLines(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(4);
    setVisible(false);
}

void WarningLines::setTexts(std::vector<std::string> texts) {
    if (texts == texts_) {
        return;
    }
    while (auto* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& text : texts) {
        layout_->addWidget(PaneStyle::warningLine(QString::fromStdString(text), this));
    }
    texts_ = std::move(texts);
    // No gap in the section while all is well.
    setVisible(!texts_.empty());
}

} // namespace velto
