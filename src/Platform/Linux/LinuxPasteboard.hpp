#pragma once
// The clipboard: the desktop's, through Qt, when the program runs with a graphical application object;
// otherwise one kept in memory for this process (headless runs and tests). Main thread only; made after the
// application object, owned by the platform.

#include "Base/SequenceChecker.hpp"
#include "Platform/Pasteboard.hpp"

#include <memory>

class QClipboard;
class QObject;

namespace velto {

class LinuxPasteboard final : public Pasteboard {
public:
    LinuxPasteboard();
    ~LinuxPasteboard() override;
    LinuxPasteboard(const LinuxPasteboard&) = delete;
    LinuxPasteboard& operator=(const LinuxPasteboard&) = delete;

    std::optional<std::string> string() const override;
    // False when the clipboard does not hold the text afterwards.
    bool setString(const std::string& text) override;
    std::int64_t changeCount() const override { return changes_; }
    // Whether the desktop's clipboard is used.
    bool isSystemClipboard() const { return clipboard_ != nullptr; }

private:
    SequenceChecker sequence_;
    QClipboard* clipboard_ = nullptr;
    std::unique_ptr<QObject> context_;
    std::optional<std::string> memory_;
    std::int64_t changes_ = 0;
    bool writing_ = false;
};

} // namespace velto
