#include "Index/PathDisplay.hpp"

#include "Index/PathText.hpp"
#include "Platform/Platform.hpp"

namespace velto::PathDisplay {

std::string abbreviatingHome(std::string_view path, std::string_view home) {
    if (home.empty()) {
        return std::string(path); // no home folder known
    }
    // A home written with a trailing slash names the same folder; the root as home leaves "" here, which
    // makes every absolute path lie below it.
    while (!home.empty() && home.back() == '/') {
        home.remove_suffix(1);
    }
    if (path.substr(0, home.size()) != home) {
        return std::string(path);
    }
    auto rest = path.substr(home.size());
    if (rest.empty() || rest == "/") {
        return "~";
    }
    if (rest.front() != '/') {
        return std::string(path); // a sibling that merely starts with the same letters
    }
    return "~" + std::string(rest);
}

std::string displayPath(std::string_view path, std::string_view home) {
    return abbreviatingHome(PathText::deletingLastComponent(path), home);
}

std::string displayPath(std::string_view path) {
    return displayPath(path, platform().fileSystem().homeDirectory());
}

} // namespace velto::PathDisplay
