#include "UI/Settings/TwoLineToggle.hpp"

#include "UI/Settings/PaneStyle.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace velto {

TwoLineToggle::TwoLineToggle(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    box_ = new QCheckBox(this);
    layout->addWidget(box_);
    description_ = new QLabel(this);
    description_->setFont(PaneStyle::caption(*description_));
    PaneStyle::makeSecondary(*description_);
    description_->setWordWrap(true);
    // Under the title, not under the box.
    const int indent = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box_) +
                       style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box_);
    description_->setContentsMargins(indent, 0, 0, 0);
    layout->addWidget(description_);
    // clicked, not toggled: setChecked below raises toggled, and that must not reach the setting.
    QObject::connect(box_, &QCheckBox::clicked, this, [this](bool checked) {
        if (onToggled) {
            onToggled(checked);
        }
    });
}

TwoLineToggle::TwoLineToggle(const QString& title, const QString& description, QWidget* parent)
    : TwoLineToggle(parent) {
    setState(title, description, false);
}

void TwoLineToggle::setState(const QString& title, const QString& description, bool isOn) {
    if (box_->text() != title) {
        box_->setText(title);
    }
    if (description_->text() != description) {
        description_->setText(description);
        box_->setAccessibleDescription(description);
    }
    setOn(isOn);
}

void TwoLineToggle::setOn(bool isOn) {
    if (box_->isChecked() != isOn) {
        box_->setChecked(isOn);
    }
}

} // namespace velto
