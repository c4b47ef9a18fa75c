#include "UI/Settings/ShortcutRecorderButton.hpp"

#include "Platform/Linux/QtLocalEventMonitors.hpp"
#include "UI/Settings/PaneStyle.hpp"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velto {

ShortcutRecorderButton::ShortcutRecorderButton(ShortcutRecorderModel::Read read,
                                               ShortcutRecorderModel::Write write, bool allowsClearing,
                                               QWidget* parent)
    : QWidget(parent),
      model_(std::make_unique<ShortcutRecorderModel>(std::move(read), std::move(write), allowsClearing)),
      record_(new QPushButton(this)),
      clear_(new QPushButton(QString::fromUtf8(ShortcutRecorderModel::clearTitle), this)),
      hint_(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    record_->setObjectName("recordButton");
    record_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    record_->setMinimumWidth(96);
    // The presses it records must reach its monitor, not be taken by the button as a click.
    record_->setAutoDefault(false);
    clear_->setObjectName("clearButton");
    clear_->setFlat(true);
    clear_->setAutoDefault(false);
    hint_->setObjectName("recorderHint");
    hint_->setFont(PaneStyle::callout(*hint_));
    layout->addWidget(record_);
    layout->addWidget(clear_);
    layout->addWidget(hint_);
    connect(record_, &QPushButton::clicked, this, [this] {
        if (model_->isRecording()) {
            model_->stop();
        } else {
            start();
        }
    });
    connect(clear_, &QPushButton::clicked, this, [this] { model_->clear(); });
    changed_ = model_->changed.connect([this] { sync(); });
    sync();
}

ShortcutRecorderButton::~ShortcutRecorderButton() {
    changed_.reset();
    model_->stop();
}

void ShortcutRecorderButton::start() {
    QWidget* top = window();
    if (watchedWindow_ != top) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = top;
        watchedWindow_->installEventFilter(this);
    }
    model_->setWindow(QtLocalEventMonitors::identify(top));
    model_->start();
}

void ShortcutRecorderButton::sync() {
    record_->setText(QString::fromStdString(model_->label()));
    clear_->setVisible(model_->showsClear());
    const auto hint = model_->hint();
    hint_->setVisible(hint.has_value());
    if (hint) {
        hint_->setText(QString::fromStdString(*hint));
        PaneStyle::setTextColor(*hint_, model_->wasRejected() ? PaneStyle::warningColor()
                                                              : PaneStyle::secondaryColor(*hint_));
    }
}

bool ShortcutRecorderButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ &&
        (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)) {
        model_->windowDidResignKey();
    }
    return QWidget::eventFilter(watched, event);
}

void ShortcutRecorderButton::hideEvent(QHideEvent* event) {
    // Off screen (another tab, a hidden row, a closed window): recording ends.
    model_->stop();
    QWidget::hideEvent(event);
}

} // namespace velto
