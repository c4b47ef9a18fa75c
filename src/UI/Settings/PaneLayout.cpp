#include "UI/Settings/PaneLayout.hpp"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velto::PaneLayout {

QVBoxLayout* page(QWidget& owner) {
    auto* outer = new QVBoxLayout(&owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&owner);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(18);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    return layout;
}

} // namespace velto::PaneLayout
