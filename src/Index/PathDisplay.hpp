#pragma once
// How a file's location is shown in a row's second line: the folder holding it, with the user's home
// folder written as "~". Thread-safe.

#include <string>
#include <string_view>

namespace velto::PathDisplay {

// The folder holding the file at path, with home abbreviated (see abbreviatingHome).
std::string displayPath(std::string_view path, std::string_view home);
// The same with the platform's home folder.
std::string displayPath(std::string_view path);

// "~" for the home folder itself, "~/rest" for a path below it, any other path unchanged. Only whole
// components count: with home "/home/al", "/home/alice/Apps" is not below it.
std::string abbreviatingHome(std::string_view path, std::string_view home);

} // namespace velto::PathDisplay
