#include "Platform/Linux/ChildEnvironment.hpp"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace velto::ChildEnvironment {

namespace {

std::mutex mutex;
// Each variable set for this process alone, with the value it had before (none: it was unset).
std::map<std::string, std::optional<std::string>, std::less<>>& ownVariables() {
    static std::map<std::string, std::optional<std::string>, std::less<>> variables;
    return variables;
}

} // namespace

void setForThisProcess(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex);
    auto& own = ownVariables();
    if (!own.contains(name)) {
        const char* before = std::getenv(name.c_str());
        own.emplace(name, before ? std::optional<std::string>(before) : std::nullopt);
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::vector<std::string> forChild() {
    std::lock_guard lock(mutex);
    const auto& own = ownVariables();
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        const std::string_view name = text.substr(0, text.find('='));
        if (!own.contains(name)) {
            environment.emplace_back(text);
        }
    }
    for (const auto& [name, before] : own) {
        if (before) {
            environment.push_back(name + "=" + *before);
        }
    }
    return environment;
}

} // namespace velto::ChildEnvironment
