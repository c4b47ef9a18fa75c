#include "Hotkey/HyperKey.hpp"

#include "Support/Shell.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace velto::HyperKey {

namespace {

const std::vector<std::string> readArguments = {"property", "--get", "UserKeyMapping"};

std::vector<std::string> writeArguments(const std::vector<Mapping>& mappings) {
    return {"property", "--set", payload(mappings)};
}

bool isRemap(const Mapping& m) {
    return m.source == capsLock && m.destination == f18;
}

std::vector<Mapping> withoutCapsLock(std::vector<Mapping> mappings) {
    std::erase_if(mappings, [](const Mapping& m) { return m.source == capsLock; });
    return mappings;
}

// The current mappings from a finished read; none when the read failed (the tool is missing or refused).
std::optional<std::vector<Mapping>> mappingsFrom(const Shell::Result& result) {
    if (result.status != 0) {
        return std::nullopt;
    }
    return deduplicated(parse(result.output));
}

bool isLineBreak(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::string current;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The multi-byte breaks: U+0085 (C2 85), U+2028 and U+2029 (E2 80 A8/A9).
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            if (!current.empty()) {
                result.push_back(std::move(current));
            }
            current.clear();
            i += 2;
            continue;
        }
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            if (!current.empty()) {
                result.push_back(std::move(current));
            }
            current.clear();
            i += 3;
            continue;
        }
        if (isLineBreak(c)) {
            if (!current.empty()) {
                result.push_back(std::move(current));
            }
            current.clear();
        } else {
            current.push_back(static_cast<char>(c));
        }
        ++i;
    }
    if (!current.empty()) {
        result.push_back(std::move(current));
    }
    return result;
}

} // namespace

std::optional<std::int64_t> number(const std::string& line, const std::string& key) {
    if (line.find(key) == std::string::npos) {
        return std::nullopt;
    }
    auto eq = line.find('=');
    if (eq == std::string::npos) {
        return std::nullopt;
    }
    std::string value = line.substr(eq + 1);
    auto trimmed = [](char c) { return c == ' ' || c == ';' || c == '\t' || c == '"'; };
    while (!value.empty() && trimmed(value.front())) {
        value.erase(value.begin());
    }
    while (!value.empty() && trimmed(value.back())) {
        value.pop_back();
    }
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    if (value.empty()) {
        return std::nullopt;
    }
    int base = 10;
    std::string_view digits = value;
    if (value.rfind("0x", 0) == 0) {
        base = 16;
        digits.remove_prefix(2);
    }
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (!negative && magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    if (negative && magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) {
        return std::nullopt;
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::vector<Mapping> parse(const std::string& output) {
    std::vector<Mapping> mappings;
    // The pending halves of an entry (plain values and flags: optional here trips a false warning in g++ 12).
    Mapping pending;
    bool hasSource = false;
    bool hasDestination = false;
    for (const auto& line : lines(output)) {
        if (auto s = number(line, "HIDKeyboardModifierMappingSrc")) {
            pending.source = *s;
            hasSource = true;
        }
        if (auto d = number(line, "HIDKeyboardModifierMappingDst")) {
            pending.destination = *d;
            hasDestination = true;
        }
        if (hasSource && hasDestination) {
            mappings.push_back(pending);
            hasSource = hasDestination = false;
        }
    }
    return mappings;
}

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

std::string payload(const std::vector<Mapping>& mappings) {
    std::string entries;
    for (const auto& m : mappings) {
        if (!entries.empty()) {
            entries += ",";
        }
        entries +=
            fmt::format("{{\"HIDKeyboardModifierMappingSrc\":{},\"HIDKeyboardModifierMappingDst\":{}}}",
                        m.source, m.destination);
    }
    return "{\"UserKeyMapping\":[" + entries + "]}";
}

void enable(std::function<void(EnableResult)> completion) {
    Shell::run(tool, readArguments, [completion = std::move(completion)](Shell::Result read) {
        auto answer = [&completion](EnableResult result) {
            if (completion) {
                completion(result);
            }
        };
        auto current = mappingsFrom(read);
        if (!current) {
            answer(EnableResult::unreadable);
            return;
        }
        if (std::any_of(current->begin(), current->end(), isRemap)) {
            answer(EnableResult::alreadyInPlace);
            return;
        }
        auto next = withoutCapsLock(*current);
        next.push_back({capsLock, f18});
        Shell::run(tool, writeArguments(next), [completion](Shell::Result) {
            if (completion) {
                completion(EnableResult::installed);
            }
        });
    });
}

void remove(std::function<void(RemoveResult)> completion) {
    Shell::run(tool, readArguments, [completion = std::move(completion)](Shell::Result read) {
        auto current = mappingsFrom(read);
        if (!current) {
            if (completion) {
                completion(RemoveResult::unreadable);
            }
            return;
        }
        Shell::run(tool, writeArguments(withoutCapsLock(*current)), [completion](Shell::Result) {
            if (completion) {
                completion(RemoveResult::removed);
            }
        });
    });
}

void isActive(std::function<void(bool)> completion) {
    Shell::run(tool, readArguments, [completion = std::move(completion)](Shell::Result read) {
        auto current = mappingsFrom(read);
        bool active = current && std::any_of(current->begin(), current->end(), isRemap);
        if (completion) {
            completion(active);
        }
    });
}

void removeSynchronously() {
    auto current = mappingsFrom(Shell::runSynchronously(tool, readArguments, Shell::quitTimeout));
    if (!current) {
        return;
    }
    Shell::runSynchronously(tool, writeArguments(withoutCapsLock(*current)), Shell::quitTimeout);
}

} // namespace velto::HyperKey
