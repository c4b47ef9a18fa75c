#pragma once
// The file operations every part of the Linux platform shares: whole-file reads that never block on a
// device or pipe, the atomic replace (temporary file in the same folder, fsync, rename, fsync of the
// folder), a rename that never replaces, and folder creation. Stateless; any thread. On failure errno tells
// why.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <sys/types.h>

namespace velto::PosixFiles {

// The contents of a regular file (links followed); none when it is missing, unreadable, no regular file
// (a folder, a pipe, a device: reading those could block or never end) or larger than maxBytes.
std::optional<std::string> read(const std::string& path,
                                std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces the file at path with contents, so that the path names either the old file or the complete new
// one and never a part of either. An existing file keeps its permission bits; a link is followed to the
// file it names. False, with the old file untouched and no temporary file left, when any step fails.
bool writeAtomically(const std::string& path, const std::string& contents);

// Removes the temporary files that writeAtomically left next to path when its process died mid-write (kill
// -9, a crash, a power cut). Only files whose writing process is gone are removed: a write under way in
// another process keeps its file.
void removeAbandonedTemporaries(const std::string& path);

// Renames from to to unless to already exists; false (EEXIST) when it does.
bool renameNoReplace(const std::string& from, const std::string& to);

// Creates the folder and its missing parents with this mode (before the umask); true when it is a folder
// afterwards.
bool createDirectories(const std::string& path, mode_t mode = 0777);

// The folder part of a path: "/a/b" for "/a/b/c", "/" for "/c", "." for "c".
std::string parentDirectory(const std::string& path);

} // namespace velto::PosixFiles
