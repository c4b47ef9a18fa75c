#include "Hotkey/HyperKey.hpp"

#include "Platform/Platform.hpp"

#include <algorithm>
#include <optional>

namespace velto::HyperKey {

namespace {

bool isRemap(const Mapping& m) {
    return m.source == capsLock && m.destination == f18;
}

std::vector<Mapping> withoutCapsLock(std::vector<Mapping> mappings) {
    std::erase_if(mappings, [](const Mapping& m) { return m.source == capsLock; });
    return mappings;
}

std::optional<std::vector<Mapping>> currentMappings() {
    auto current = platform().keyRemapping().mappings();
    if (!current) {
        return std::nullopt;
    }
    return deduplicated(*current);
}

// The answer comes from the main loop, as from any asynchronous platform call.
template <class Result> void answer(std::function<void(Result)> completion, Result result) {
    if (!completion) {
        return;
    }
    platform().executor().post([completion = std::move(completion), result] { completion(result); });
}

RemoveResult removeNow() {
    auto current = currentMappings();
    if (!current) {
        return RemoveResult::unreadable;
    }
    // A refused write leaves the remap in place, and ours to remove later.
    if (!platform().keyRemapping().setMappings(withoutCapsLock(*current))) {
        return RemoveResult::unreadable;
    }
    return RemoveResult::removed;
}

} // namespace

std::vector<Mapping> deduplicated(const std::vector<Mapping>& mappings) {
    std::vector<Mapping> result;
    for (const auto& m : mappings) {
        if (std::none_of(result.begin(), result.end(),
                         [&](const Mapping& r) { return r.source == m.source; })) {
            result.push_back(m);
        }
    }
    return result;
}

void enable(std::function<void(EnableResult)> completion) {
    auto current = currentMappings();
    if (!current) {
        answer(std::move(completion), EnableResult::unreadable);
        return;
    }
    if (std::any_of(current->begin(), current->end(), isRemap)) {
        answer(std::move(completion), EnableResult::alreadyInPlace);
        return;
    }
    auto next = withoutCapsLock(*current);
    next.push_back({capsLock, f18});
    // A refused write put nothing in place, so nothing becomes this program's to remove.
    answer(std::move(completion),
           platform().keyRemapping().setMappings(next) ? EnableResult::installed : EnableResult::unreadable);
}

void remove(std::function<void(RemoveResult)> completion) {
    answer(std::move(completion), removeNow());
}

void isActive(std::function<void(bool)> completion) {
    auto current = currentMappings();
    answer(std::move(completion), current && std::any_of(current->begin(), current->end(), isRemap));
}

void removeSynchronously() {
    removeNow();
}

} // namespace velto::HyperKey
