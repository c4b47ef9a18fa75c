#pragma once
// Starting at login through an XDG autostart entry ("<autostart folder>/velto.desktop") that runs the
// program's executable. Registered while the entry exists. Main thread only; owned by the platform.

#include "Platform/LoginItems.hpp"

#include <string>

namespace velto {

class LinuxLoginItems final : public LoginItems {
public:
    // autostartFolder: $XDG_CONFIG_HOME/autostart; executablePath: the program's own executable.
    LinuxLoginItems(std::string autostartFolder, std::string executablePath)
        : folder_(std::move(autostartFolder)), executable_(std::move(executablePath)) {}

    LoginItemStatus status() const override;
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;

    std::string entryPath() const { return folder_ + "/velto.desktop"; }
    // The Exec value that runs exactly this file: quoted, with the characters the entry format treats
    // specially escaped; none for a path no entry can hold (line breaks, control characters).
    static std::optional<std::string> execValue(const std::string& executablePath);

private:
    std::string folder_;
    std::string executable_;
};

} // namespace velto
