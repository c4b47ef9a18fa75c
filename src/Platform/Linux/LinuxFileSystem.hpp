#pragma once
// Files and folders through POSIX calls. The home, application-support and temporary folders follow the
// environment ($HOME, $XDG_DATA_HOME, $TMPDIR), read on every call. Stateless; any thread; owned by the
// platform.

#include "Platform/FileSystem.hpp"

namespace velto {

class LinuxFileSystem final : public FileSystem {
public:
    std::string homeDirectory() const override;
    std::string applicationSupportDirectory() const override;
    std::string temporaryDirectory() const override;
    std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) const override;
    FileAttributes attributes(const std::string& path) const override;
    std::optional<std::string> resolveSymbolicLinks(const std::string& path) const override;
    // Regular files only: a pipe or device is refused rather than read (it could block forever).
    std::optional<std::string> readFile(const std::string& path) const override;
    // The same refusal; reads stop at maxBytes, whatever the file's size.
    std::optional<std::string> readFilePrefix(const std::string& path, std::size_t maxBytes) const override;
    bool writeFileAtomically(const std::string& path, const std::string& contents) override;
    bool createDirectories(const std::string& path) override;
    bool setPermissions(const std::string& path, std::uint32_t permissions) override;
    bool removeFile(const std::string& path) override;
    bool moveItem(const std::string& from, const std::string& to) override;
};

} // namespace velto
