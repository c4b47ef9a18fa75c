#pragma once
// Appearance toggles as the original system's automation script and preferences tool (SimToolRuns): hidden
// files are read, written, and the file manager restarted with the process killer, as tests expect to see.

#include "Platform/Appearance.hpp"

namespace velto {

class SimAppearance final : public Appearance {
public:
    static constexpr const char* preferencesTool = "/usr/bin/defaults";

    void toggleDarkMode(ServiceCompletion completion) override;
    void toggleHiddenFiles(ServiceCompletion completion) override;
};

} // namespace velto
