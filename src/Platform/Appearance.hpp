#pragma once
// The desktop's appearance settings that the system commands flip: dark mode and whether the file manager
// and file choosers show hidden files. Main thread only.
//
// Each toggle reads the current state and writes the opposite, answering through its completion on the main
// thread, never before the call returns. Nothing is cached: the state is read afresh for every toggle, since
// the user changes it elsewhere too.

#include "Platform/ServiceOutcome.hpp"

namespace velto {

class Appearance {
public:
    virtual ~Appearance() = default;
    virtual void toggleDarkMode(ServiceCompletion completion) = 0;
    // Done once the new setting is in effect where files are shown (restarting whatever must read it anew).
    virtual void toggleHiddenFiles(ServiceCompletion completion) = 0;
};

} // namespace velto
