#pragma once
// Screens from Qt, in the program's coordinates (origin at the primary screen's bottom-left corner, y
// upward), the primary screen first. Without a graphical application object there is no desktop to ask, and
// one 1920 x 1080 screen stands in. Main thread only; owned by the platform.

#include "Base/SequenceChecker.hpp"
#include "Platform/Screens.hpp"

namespace velto {

class LinuxScreens final : public Screens {
public:
    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;
    Point mouseLocation() const override;

    // A rectangle of Qt's coordinates (origin top-left, y downward) in the program's, against the primary
    // screen's geometry in Qt's coordinates.
    static Rect flipped(const Rect& qtRect, const Rect& qtPrimary);
    // The primary screen's geometry in Qt's coordinates; empty without one.
    static Rect primaryGeometry();
    // A window's geometry in Qt's coordinates as the program's frame, against the primary screen now.
    static Rect programFrame(int x, int y, int width, int height);

private:
    SequenceChecker sequence_;
};

} // namespace velto
