#pragma once
// Text operations on file-system paths, as the sources use them on what folder listings give: the
// standardized form that identifies a file, the last component, its extension. Pure text: nothing here
// touches the disk, and symbolic links are never resolved. Thread-safe.

#include <string>
#include <string_view>

namespace velto::PathText {

// "." and ".." components resolved, repeated and trailing slashes removed ("/a/./b/../c/" is "/a/c");
// ".." above the root stays at the root. A relative path stays relative.
std::string standardized(std::string_view path);
// The last component, trailing slashes ignored: "Foo.app" for "/Applications/Foo.app/".
std::string lastComponent(std::string_view path);
// The text after the last dot of the last component; empty when there is none or the component only
// starts with a dot (".hidden" has none). "Tools 2.0" has the extension "0".
std::string extension(std::string_view path);
// The last component without its extension and that dot: "Foo" for "/Applications/Foo.app".
std::string lastComponentWithoutExtension(std::string_view path);
// The path without its last component: "/Applications" for "/Applications/Foo.app", "/" for "/Foo.app".
std::string deletingLastComponent(std::string_view path);
// folder joined with name by exactly one slash.
std::string appending(std::string_view folder, std::string_view name);

} // namespace velto::PathText
