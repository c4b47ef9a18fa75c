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
    VELTO_CHECK_SEQUENCE(sequence_);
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
    VELTO_CHECK_SEQUENCE(sequence_);
    if (!clipboard_) {
        memory_ = text;
        ++changes_;
        return true;
    }
    const QString written = QString::fromStdString(text);
    writing_ = true;
    clipboard_->setText(written);
    writing_ = false;
    // Qt reports no failure of its own: when the desktop refused us the clipboard (another client kept
    // it), reading it back gives that client's contents, and the caller must not go on as if ours were
    // there (a paste would insert what the user copied before).
    if (clipboard_->text() != written) {
        return false;
    }
    ++changes_;
    return true;
}

} // namespace velto
