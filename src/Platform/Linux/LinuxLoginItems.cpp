#include "Platform/Linux/LinuxLoginItems.hpp"

#include "Base/Text.hpp"

#include "Platform/Linux/PosixFiles.hpp"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace velto {

namespace {

std::string errorText(int error) {
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

} // namespace

std::optional<std::string> LinuxLoginItems::execValue(const std::string& executablePath) {
    // An entry's values are UTF-8: readers refuse or replace other bytes, so such a path could never run.
    if (executablePath.empty() || !Text::isValidUtf8(executablePath)) {
        return std::nullopt;
    }
    // Inside double quotes the command line reserves " ` $ and \; a % would start a field code.
    std::string quoted = "\"";
    for (char c : executablePath) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return std::nullopt;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    // The entry file's own string escapes come off before the command line is read, so each backslash is
    // written twice.
    std::string value;
    for (char c : quoted) {
        value += c;
        if (c == '\\') {
            value += '\\';
        }
    }
    return value;
}

LoginItemStatus LinuxLoginItems::status() const {
    struct stat st {};
    return ::stat(entryPath().c_str(), &st) == 0 ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
}

std::optional<std::string> LinuxLoginItems::registerItem() {
    auto exec = execValue(executable_);
    if (!exec) {
        return std::string("The program\xE2\x80\x99s location cannot be written into an autostart entry.");
    }
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Velto\n"
                        "Exec=" +
                        *exec +
                        "\n"
                        "Terminal=false\n"
                        "X-GNOME-Autostart-enabled=true\n";
    if (!PosixFiles::createDirectories(folder_, 0700) || !PosixFiles::writeAtomically(entryPath(), entry)) {
        return errorText(errno);
    }
    return std::nullopt;
}

std::optional<std::string> LinuxLoginItems::unregisterItem() {
    if (::unlink(entryPath().c_str()) != 0 && errno != ENOENT) {
        return errorText(errno);
    }
    return std::nullopt;
}

} // namespace velto
