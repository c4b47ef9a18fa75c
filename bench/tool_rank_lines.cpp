// Ranks the lines of a file against a query and writes every matching line, best first, to standard
// output: the launcher's matcher and scores as a line filter, for timing against other line filters.
//
//   tool_rank_lines QUERY FILE           matching lines in rank order (equal scores in file order)
//   tool_rank_lines --engine QUERY FILE  the same lines through the launcher's whole ranking (every line an
//                                        item; equal scores by title, as the launcher orders its rows)
//   tool_rank_lines --generate COUNT     COUNT realistic catalogue titles, one a line, the same every time
//
// The query is read as the launcher reads it: trimmed, lowercased, without whitespace.

#include "RealisticTitles.hpp"

#include "Base/Text.hpp"
#include "Platform/Sim/SimPlatform.hpp"
#include "Search/FuzzyMatcher.hpp"
#include "Search/SearchEngine.hpp"
#include "Search/UsageStore.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velto;

bool readFile(const char* path, std::string& out) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // Read in one piece where the size is known, in chunks otherwise (a pipe).
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        std::rewind(file);
        if (size > 0) {
            out.reserve(static_cast<std::size_t>(size));
        }
    }
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, n);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class Output {
public:
    void line(std::string_view text) {
        buffer_.append(text);
        buffer_.push_back('\n');
        if (buffer_.size() > (1 << 20)) {
            flush();
        }
    }
    void flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
        buffer_.clear();
    }

private:
    std::string buffer_;
};

// Whether the needle can be a subsequence of the line's lowercased characters, decided on the line as it
// is, without lowercasing or preparing it. An ASCII byte stands for its lowercase letter; every other
// scalar (an ill-formed byte reads as U+FFFD) stands for any one needle character. Lowercasing maps an
// ASCII letter to its lowercase and nothing else to more than one character, and every character of the
// lowercased line holds at least one scalar of its own, so a line that fails here fails the real test too.
bool mayMatch(const std::vector<std::uint32_t>& needle, std::string_view line) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    std::size_t i = 0;
    std::size_t next = 0;
    while (next < size) {
        const unsigned char byte = bytes[next];
        if (byte < 0x80) {
            const auto lower =
                static_cast<std::uint32_t>((byte >= 'A' && byte <= 'Z') ? byte - 'A' + 'a' : byte);
            ++next;
            if (lower == needle[i] && ++i == needle.size()) {
                return true;
            }
            continue;
        }
        UChar32 scalar = 0;
        U8_NEXT_OR_FFFD(bytes, next, size, scalar);
        if (++i == needle.size()) {
            return true;
        }
    }
    return false;
}

int rankWithMatcher(std::string_view query, const std::vector<std::string_view>& lines) {
    const std::string needleText = Text::removingWhitespace(Text::lowercased(Text::trimSpaces(query)));
    const FuzzyMatcher::PreparedQuery needle = FuzzyMatcher::prepareQuery(needleText);
    // Characters of several scalars in the needle would need the real test.
    const bool filters = !needle.empty() && needle.clusters.empty();

    struct Hit {
        double score;
        std::uint32_t line;
    };
    std::vector<Hit> hits;
    FuzzyMatcher::PreparedText text;
    std::vector<int> positions;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (filters && !mayMatch(needle.keys, line)) {
            continue;
        }
        FuzzyMatcher::prepare(line, text);
        if (const auto score = FuzzyMatcher::match(needle, text, positions)) {
            hits.push_back(Hit{*score, static_cast<std::uint32_t>(i)});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.score > b.score || (a.score == b.score && a.line < b.line);
    });
    Output out;
    for (const Hit& hit : hits) {
        out.line(lines[hit.line]);
    }
    out.flush();
    return 0;
}

int rankWithEngine(std::string_view query, const std::vector<std::string_view>& lines) {
    SimPlatform sim;
    const UsageStore usage(sim.userDefaults());
    std::vector<LaunchItem> catalogue;
    catalogue.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        catalogue.push_back(
            bench::makeItem(std::to_string(i), std::string(lines[i]), LaunchItem::Kind::command));
    }
    const auto rows = SearchEngine::results(query, catalogue, {}, usage,
                                            static_cast<int>(std::min<std::size_t>(lines.size(), 1u << 30)));
    Output out;
    for (const auto& row : rows) {
        out.line(row.item.title);
    }
    out.flush();
    return 0;
}

int generate(std::size_t count) {
    bench::Random random(20240601);
    Output out;
    for (std::size_t i = 0; i < count; ++i) {
        out.line(bench::realisticItem(random, i).title);
    }
    out.flush();
    return 0;
}

int printUsage() {
    std::fputs("usage: tool_rank_lines [--engine] QUERY FILE\n       tool_rank_lines --generate COUNT\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) {
        char* end = nullptr;
        const unsigned long long count = std::strtoull(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0') {
            return printUsage();
        }
        return generate(static_cast<std::size_t>(count));
    }
    const bool engine = argc == 4 && std::strcmp(argv[1], "--engine") == 0;
    if (argc != 3 && !engine) {
        return printUsage();
    }
    const char* query = argv[engine ? 2 : 1];
    const char* path = argv[engine ? 3 : 2];
    std::string contents;
    if (!readFile(path, contents)) {
        std::fprintf(stderr, "tool_rank_lines: cannot read %s\n", path);
        return 1;
    }
    const auto lines = splitLines(contents);
    return engine ? rankWithEngine(query, lines) : rankWithMatcher(query, lines);
}
