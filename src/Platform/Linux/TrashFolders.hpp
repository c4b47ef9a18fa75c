#pragma once
// The user's trash folders as the freedesktop.org Trash standard lays them out, and emptying them: the home
// trash ($XDG_DATA_HOME/Trash) and, on each mounted volume, $top/.Trash/$uid (only where $top/.Trash is a
// real folder with the sticky bit, as the standard demands) and $top/.Trash-$uid. Any thread.

#include <string>
#include <vector>

namespace velto::TrashFolders {

// The trash folders that exist, for this user, given the home trash and the volumes' top folders.
std::vector<std::string> existing(const std::string& homeTrash, const std::vector<std::string>& volumeTops,
                                  unsigned uid);

// Deletes what each trash folder's files/ and info/ (and expunged/) hold, never following a symbolic link
// out of it; the folders themselves stay. False when something could not be deleted.
bool empty(const std::vector<std::string>& trashFolders);

// The mount points of /proc/self/mounts other than the root and the kernel's own file systems.
std::vector<std::string> mountedVolumeTops();

} // namespace velto::TrashFolders
