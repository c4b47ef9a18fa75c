#include "Settings/ShortcutRecorderModel.hpp"

#include "Platform/Platform.hpp"

namespace velto {

namespace {

// The recorder that records now, if any: there is one keyboard, so there is one recording.
ShortcutRecorderModel*& activeRecorder() {
    static ShortcutRecorderModel* active = nullptr;
    return active;
}

} // namespace

ShortcutRecorderModel::ShortcutRecorderModel(Read read, Write write, bool allowsClearing,
                                             std::uintptr_t window)
    : read_(std::move(read)), write_(std::move(write)), allowsClearing_(allowsClearing), window_(window) {}

ShortcutRecorderModel::~ShortcutRecorderModel() {
    monitor_.reset();
    if (activeRecorder() == this) {
        activeRecorder() = nullptr;
    }
}

bool ShortcutRecorderModel::isAnyRecording() {
    return activeRecorder() != nullptr;
}

std::string ShortcutRecorderModel::label() const {
    if (recording_) {
        return recordingLabel;
    }
    const auto combo = read_ ? read_() : std::nullopt;
    return combo ? combo->displayString() : std::string(unsetLabel);
}

bool ShortcutRecorderModel::showsClear() const {
    return allowsClearing_ && !recording_ && read_ && read_().has_value();
}

std::optional<std::string> ShortcutRecorderModel::hint() const {
    if (!recording_) {
        return std::nullopt;
    }
    return std::string(rejected_ ? rejectedHint : cancelHint);
}

void ShortcutRecorderModel::toggle() {
    if (recording_) {
        stop();
    } else {
        start();
    }
}

void ShortcutRecorderModel::start() {
    if (recording_) {
        return;
    }
    if (auto* other = activeRecorder(); other && other != this) {
        other->stop();
    }
    activeRecorder() = this;
    // The handler may outlive neither the monitor (it is removed with it) nor this recorder (which owns it).
    monitor_ = platform().localEventMonitors().addKeyDownMonitor(
        [this](const LocalKeyEvent& event) { return handle(event); });
    setState(true, false);
}

void ShortcutRecorderModel::stop() {
    monitor_.reset();
    if (activeRecorder() == this) {
        activeRecorder() = nullptr;
    }
    if (recording_ || rejected_) {
        setState(false, false);
    }
}

void ShortcutRecorderModel::clear() {
    if (write_) {
        write_(std::nullopt);
    }
    changed.emit();
}

bool ShortcutRecorderModel::handle(const LocalKeyEvent& event) {
    // Presses aimed at another window (the launcher, a dialog) are theirs.
    if (event.window != window_) {
        return false;
    }
    if (event.keyCode == escapeKeyCode && (event.modifierFlags & deviceIndependentMask) == 0) {
        stop();
        return true;
    }
    const auto combo = KeyCombo::fromEvent(event);
    if (!combo) {
        setState(true, true);
        return true;
    }
    // Ends the recording before the owner hears of it, so whatever the write sets off sees it finished.
    stop();
    if (write_) {
        write_(*combo);
    }
    changed.emit();
    return true;
}

void ShortcutRecorderModel::setState(bool recording, bool rejected) {
    recording_ = recording;
    rejected_ = rejected;
    changed.emit();
}

} // namespace velto
