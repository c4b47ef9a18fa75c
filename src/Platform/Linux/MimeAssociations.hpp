#pragma once
// Which application opens a type of file or a URL scheme, as the desktop says: the mimeapps.list files of
// the configuration and data folders, most important first ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
// $XDG_DATA_HOME/applications, $XDG_DATA_DIRS/applications, each with the current desktop's own
// "<desktop>-mimeapps.list" before the plain one), then the types the entries themselves list. A URL scheme
// is the type "x-scheme-handler/<scheme>". Stateless; any thread.

#include "Platform/Linux/DesktopApplications.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velto {

namespace MimeAssociations {

// The list files looked in, in order (existing or not).
std::vector<std::string> listFiles();

// The entry that opens this type: the first installed default of the lists, else the first installed added
// association, else the first entry (in the entries' order) that lists the type; an association a list
// removes is passed over by the lists after it and by the entries' own types. None when nothing opens it.
const DesktopApplication* defaultApplication(const std::string& mimeType,
                                             const DesktopApplications& applications,
                                             const std::vector<std::string>& lists);

// The type of a URL ("x-scheme-handler/https") or of a local file (by its name and contents); empty when
// it has none.
std::string typeOf(const std::string& target);

} // namespace MimeAssociations

} // namespace velto
