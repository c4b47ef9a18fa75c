#pragma once
// Files and folders. Any thread: listings and reads run on the task runners.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct DirectoryEntry {
    std::string name;
    std::string path;         // folder path joined with name
    bool isDirectory = false; // of the entry itself, not following a link
    bool isSymbolicLink = false;
    bool isHidden = false; // a name beginning with "."
    bool operator==(const DirectoryEntry&) const = default;
};

struct FileAttributes {
    bool exists = false;
    bool isDirectory = false; // following links
    bool isSymbolicLink = false;
    bool isRegularFile = false;
    bool isExecutable = false;     // by the current user
    std::uint32_t permissions = 0; // the mode's permission bits
    std::uint64_t size = 0;
    std::chrono::system_clock::time_point modified{};
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual std::string homeDirectory() const = 0;
    // Where the program keeps its files ($XDG_DATA_HOME on Linux).
    virtual std::string applicationSupportDirectory() const = 0;
    virtual std::string temporaryDirectory() const = 0;

    // The entries of a folder, unsorted; none when it cannot be read.
    virtual std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) const = 0;
    virtual FileAttributes attributes(const std::string& path) const = 0;
    // The path with every link resolved; none when it does not exist.
    virtual std::optional<std::string> resolveSymbolicLinks(const std::string& path) const = 0;
    virtual std::optional<std::string> readFile(const std::string& path) const = 0;
    // At most maxBytes from the start of a regular file (links followed), for a file of which only the
    // head matters: a large file costs no more than its head. None when it cannot be opened or read or is
    // no regular file; an empty file gives an empty text.
    virtual std::optional<std::string> readFilePrefix(const std::string& path,
                                                      std::size_t maxBytes) const = 0;
    // Writes through a temporary file in the same folder that replaces the target only when complete.
    virtual bool writeFileAtomically(const std::string& path, const std::string& contents) = 0;
    virtual bool createDirectories(const std::string& path) = 0;
    virtual bool setPermissions(const std::string& path, std::uint32_t permissions) = 0;
    virtual bool removeFile(const std::string& path) = 0;
    virtual bool moveItem(const std::string& from, const std::string& to) = 0;

    bool exists(const std::string& path) const { return attributes(path).exists; }
    bool isDirectory(const std::string& path) const { return attributes(path).isDirectory; }
};

} // namespace velto
