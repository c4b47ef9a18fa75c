#pragma once
// The control that records a key combination in the settings: a button that shows the combination and,
// once clicked, takes the next acceptable key press aimed at its own window as the new one. While it records
// it swallows the presses of that window, so nothing typed there reaches another control; presses aimed at
// any other window of the program (the launcher) pass untouched, and the window losing the focus ends the
// recording. One recorder records at a time: starting one stops any other.
//
// Main thread only. Owned by the widget that shows it; destroying it ends its recording.

#include "Base/Observable.hpp"
#include "Hotkey/KeyCombo.hpp"
#include "Platform/LocalEventMonitors.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velto {

class ShortcutRecorderModel final {
public:
    using Read = std::function<std::optional<KeyCombo>()>;
    using Write = std::function<void(std::optional<KeyCombo>)>;

    static constexpr const char* recordingLabel = "Press keys…";
    static constexpr const char* unsetLabel = "Not set";
    static constexpr const char* clearTitle = "Clear";
    static constexpr const char* cancelHint = "⎋ to cancel";
    static constexpr const char* rejectedHint = "Add ⌘, ⌥ or ⌃";
    static constexpr std::uint16_t escapeKeyCode = 53;
    // The device-independent flag bits: Escape with any of them set is no cancel.
    static constexpr std::uint64_t deviceIndependentMask = 0xFFFF0000;

    // read gives the combination shown, write hands a recorded one (or none, for "Clear") to the owner.
    // window identifies the window whose presses the recorder takes (LocalKeyEvent::window).
    ShortcutRecorderModel(Read read, Write write, bool allowsClearing, std::uintptr_t window = 0);
    ~ShortcutRecorderModel();
    ShortcutRecorderModel(const ShortcutRecorderModel&) = delete;
    ShortcutRecorderModel& operator=(const ShortcutRecorderModel&) = delete;

    // Whether any recorder is recording now: the program's own shortcuts then stand back.
    static bool isAnyRecording();

    bool isRecording() const { return recording_; }
    bool wasRejected() const { return rejected_; }
    // Whether a key monitor was installed for the recording under way.
    bool isMonitoring() const { return monitor_ != nullptr; }
    bool allowsClearing() const { return allowsClearing_; }

    // The text of the record button.
    std::string label() const;
    // "Clear" is offered only when allowed, a combination is set and nothing is being recorded.
    bool showsClear() const;
    // The hint beside the button while recording; none otherwise.
    std::optional<std::string> hint() const;

    // The record button: stops a recording under way, else starts one.
    void toggle();
    void start();
    void stop();
    // "Clear": writes none.
    void clear();
    // The recorder's window lost the focus, was hidden or its tab left the screen.
    void windowDidResignKey() { stop(); }
    void setWindow(std::uintptr_t window) { window_ = window; }

    // Told after any change of what the recorder shows (not of the combination itself).
    Signal<> changed;

private:
    bool handle(const LocalKeyEvent& event);
    void setState(bool recording, bool rejected);

    Read read_;
    Write write_;
    bool allowsClearing_;
    std::uintptr_t window_;
    bool recording_ = false;
    bool rejected_ = false;
    std::unique_ptr<LocalEventMonitor> monitor_;
};

} // namespace velto
