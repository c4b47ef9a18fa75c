#include "Platform/Linux/LinuxPasteboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace velto {

LinuxPasteboard::LinuxPasteboard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        clipboard_ = QGuiApplication::clipboard();
    }
    if (clipboard_) {
        context_ = std::make_unique<QObject>();
        QObject::connect(clipboard_, &QClipboard::dataChanged, context_.get(), [this] {
            // Our own write is counted once, in setString.
            if (!writing_) {
                ++changes_;
            }
        });
    }
}

LinuxPasteboard::~LinuxPasteboard() = default;

std::optional<std::string> LinuxPasteboard::string() const {
    if (!clipboard_) {
        return memory_;
    }
    const QMimeData* data = clipboard_->mimeData();
    if (!data || !data->hasText()) {
        return std::nullopt;
    }
    return data->text().toStdString();
}

bool LinuxPasteboard::setString(const std::string& text) {
    ++changes_;
    if (!clipboard_) {
        memory_ = text;
        return true;
    }
    writing_ = true;
    clipboard_->setText(QString::fromStdString(text));
    writing_ = false;
    return true;
}

} // namespace velto
