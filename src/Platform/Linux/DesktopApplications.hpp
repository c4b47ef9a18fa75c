#pragma once
// The desktop's application entries read once: each entry's desktop-file id, path and contents, for the
// questions the desktop answers by entry (which application a window belongs to, which opens a type of
// file or a URL scheme, which are settings panels). A value; any thread once made.

#include "Platform/Linux/DesktopEntry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

struct DesktopApplication {
    std::string id; // the desktop-file id without ".desktop"
    std::string path;
    DesktopEntry entry;
};

class DesktopApplications final {
public:
    DesktopApplications() = default;
    // The readable application entries among these paths (as the bundles give them, earlier ids already
    // shadowing later ones), in that order.
    static DesktopApplications read(const std::vector<std::string>& paths);

    const std::vector<DesktopApplication>& all() const { return applications_; }

    // The entry with this desktop-file id (with or without ".desktop"), else none.
    const DesktopApplication* withId(std::string_view id) const;
    // The entry a window of this WM_CLASS belongs to: the first whose StartupWMClass is the class or the
    // instance name, else the one whose id is one of them, else the one whose id ends in ".<class>"
    // (reverse-domain ids), case-insensitively in the last two steps.
    const DesktopApplication* forWindowClass(std::string_view instanceName, std::string_view className) const;

    // The desktop-file id of a path below an "applications" folder ("kde4/foo.desktop" → "kde4-foo"); the
    // file name without ".desktop" for any other path.
    static std::string idOfPath(const std::string& path);

private:
    std::vector<DesktopApplication> applications_;
};

} // namespace velto
