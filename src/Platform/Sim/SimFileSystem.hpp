#pragma once
// The real file system, with the home, application-support and temporary folders moved into a fresh folder
// of the test's own, removed when the simulated platform goes.
// Any thread, as the real one.

#include "Platform/FileSystem.hpp"

#include <atomic>
#include <cstdint>

namespace velto {

class SimFileSystem final : public FileSystem {
public:
    SimFileSystem();
    ~SimFileSystem() override;
    SimFileSystem(const SimFileSystem&) = delete;
    SimFileSystem& operator=(const SimFileSystem&) = delete;

    std::string homeDirectory() const override { return root_ + "/home"; }
    std::string applicationSupportDirectory() const override { return root_ + "/home/.local/share"; }
    std::string temporaryDirectory() const override { return root_ + "/tmp"; }
    std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) const override;
    FileAttributes attributes(const std::string& path) const override;
    std::optional<std::string> resolveSymbolicLinks(const std::string& path) const override;
    std::optional<std::string> readFile(const std::string& path) const override;
    std::optional<std::string> readFilePrefix(const std::string& path, std::size_t maxBytes) const override;
    bool writeFileAtomically(const std::string& path, const std::string& contents) override;
    bool createDirectories(const std::string& path) override;
    bool setPermissions(const std::string& path, std::uint32_t permissions) override;
    bool removeFile(const std::string& path) override;
    bool moveItem(const std::string& from, const std::string& to) override;

    // The folder everything of this platform lives under.
    const std::string& root() const { return root_; }
    // Makes listing this folder fail, as an unreadable folder would.
    void setUnreadable(const std::string& path, bool unreadable);
    // How many bytes all reads of files have given so far, to see that a reader took no more than it needs.
    std::uint64_t bytesRead() const { return bytesRead_.load(); }

private:
    std::string root_;
    std::vector<std::string> unreadable_;
    mutable std::atomic<std::uint64_t> bytesRead_{0};
};

} // namespace velto
