#include "Platform/Sim/SimDirectoryWatcher.hpp"

namespace velto {

class SimDirectoryWatcher::Watch final : public DirectoryWatch {
public:
    Watch(std::weak_ptr<std::vector<Entry>> entries, std::uint64_t id)
        : entries_(std::move(entries)), id_(id) {}
    ~Watch() override {
        if (auto entries = entries_.lock()) {
            std::erase_if(*entries, [this](const Entry& e) { return e.id == id_; });
        }
    }

private:
    std::weak_ptr<std::vector<Entry>> entries_;
    std::uint64_t id_;
};

std::unique_ptr<DirectoryWatch> SimDirectoryWatcher::watch(const std::string& path,
                                                           std::function<void()> onChange) {
    if (unwatchable_.count(path)) {
        return nullptr;
    }
    auto id = nextId_++;
    entries_->push_back({id, path, std::make_shared<std::function<void()>>(std::move(onChange))});
    return std::make_unique<Watch>(entries_, id);
}

std::size_t SimDirectoryWatcher::fire(const std::string& path) {
    std::vector<std::shared_ptr<std::function<void()>>> handlers;
    for (const auto& e : *entries_) {
        if (e.path == path) {
            handlers.push_back(e.onChange);
        }
    }
    for (auto& h : handlers) {
        (*h)();
    }
    return handlers.size();
}

std::vector<std::string> SimDirectoryWatcher::watchedPaths() const {
    std::vector<std::string> paths;
    for (const auto& e : *entries_) {
        paths.push_back(e.path);
    }
    return paths;
}

void SimDirectoryWatcher::setUnwatchable(const std::string& path, bool unwatchable) {
    if (unwatchable) {
        unwatchable_.insert(path);
    } else {
        unwatchable_.erase(path);
    }
}

} // namespace velto
