#pragma once
// Simulated folder watching: the test fires the changes. Test thread only.

#include "Platform/DirectoryWatcher.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velto {

class SimDirectoryWatcher final : public DirectoryWatcher {
public:
    std::unique_ptr<DirectoryWatch> watch(const std::string& path, std::function<void()> onChange) override;

    // Delivers a change to every watch of this folder; answers how many heard it.
    std::size_t fire(const std::string& path);
    std::vector<std::string> watchedPaths() const;
    void setUnwatchable(const std::string& path, bool unwatchable);

private:
    struct Entry {
        std::uint64_t id;
        std::string path;
        std::shared_ptr<std::function<void()>> onChange;
    };
    class Watch;
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    std::set<std::string> unwatchable_;
    std::uint64_t nextId_ = 1;
};

} // namespace velto
