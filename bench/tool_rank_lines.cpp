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

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velto;

// A file's bytes in one block: mapped where it can be, which neither copies nor zeroes them, read whole
// otherwise (from a pipe).
class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input() {
        if (mapped_ != nullptr) {
            ::munmap(mapped_, size_);
        }
    }

    bool open(const char* path) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* mapped =
                ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                mapped_ = mapped;
                size_ = static_cast<std::size_t>(info.st_size);
                ::close(fd);
                return true;
            }
        }
        char buffer[1 << 16];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) {
                break;
            }
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                ::close(fd);
                return false;
            }
            read_.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return true;
    }

    std::string_view text() const {
        return mapped_ != nullptr ? std::string_view(static_cast<const char*>(mapped_), size_)
                                  : std::string_view(read_);
    }

private:
    void* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::string read_;
};

// Where the line holding `from` ends: at its line feed, or at the text's end.
std::size_t lineEnd(std::string_view text, std::size_t from) {
    const std::size_t end = text.find('\n', from);
    return end == std::string_view::npos ? text.size() : end;
}

// The pieces between line feeds, but for an empty one after the last.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = lineEnd(text, start);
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

// Whether the needle can be a subsequence of the lowercased characters of the line that starts at `start`,
// decided on the bytes as they are, without lowercasing or preparing the line; `stop` becomes where the
// decision was made (the line feed or text's end for a no, the byte after the needle's last character for
// a yes). An ASCII byte stands for its lowercase letter; every other scalar (an ill-formed byte reads as
// U+FFFD) stands for any one needle character. Lowercasing maps an ASCII letter to its lowercase and
// nothing else to more than one character, and every character of the lowercased line holds at least one
// scalar of its own, so a line that fails here fails the real test too. The needle holds no line feed.
class LineFilter {
public:
    explicit LineFilter(const std::vector<std::uint32_t>& needle) {
        for (const std::uint32_t key : needle) {
            // A needle character beyond ASCII is matched by a scalar beyond ASCII only: its byte never
            // equals an ASCII one.
            const auto byte = static_cast<std::uint8_t>(key < 0x80 ? key : 0x80);
            const bool letter = byte >= 'a' && byte <= 'z';
            targets_.push_back(Target{broadcast(byte), letter ? broadcast(0x20) : 0});
        }
    }

    bool mayMatch(std::string_view text, std::size_t start, std::size_t& stop) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        std::size_t i = start;
        for (const Target& target : targets_) {
            i = nextCandidate(bytes, i, text.size(), target);
            if (i == text.size() || bytes[i] == '\n') {
                stop = i;
                return false;
            }
            if (bytes[i] < 0x80) {
                ++i;
            } else {
                Text::nextScalar(text, i); // any scalar beyond ASCII, which never swallows a line feed
            }
        }
        stop = i;
        return true;
    }

private:
    struct Target {
        std::uint64_t bytes; // the needle's byte, in every lane
        std::uint64_t fold;  // 0x20 in every lane for a letter: ORed in, it makes capitals lowercase
    };

    static constexpr std::uint64_t broadcast(std::uint8_t byte) { return 0x0101010101010101ull * byte; }

    // Lanes holding a zero byte have their top bit set; lanes above the first such lane may too.
    static std::uint64_t zeroLanes(std::uint64_t word) {
        return (word - broadcast(0x01)) & ~word & broadcast(0x80);
    }

    // The first position from i that holds the target, a byte beyond ASCII or a line feed; the end if none.
    static std::size_t nextCandidate(const std::uint8_t* bytes, std::size_t i, std::size_t size,
                                     const Target& target) {
        // Eight bytes at a time: only the lowest flagged lane counts, and it is exact.
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            const std::uint64_t flags = (word & broadcast(0x80)) |
                                        zeroLanes((word | target.fold) ^ target.bytes) |
                                        zeroLanes(word ^ broadcast('\n'));
            if (flags != 0) {
                return i + static_cast<std::size_t>(std::countr_zero(flags) / 8);
            }
        }
        const auto wanted = static_cast<std::uint8_t>(target.bytes);
        const auto fold = static_cast<std::uint8_t>(target.fold);
        for (; i < size; ++i) {
            const std::uint8_t byte = bytes[i];
            if (byte >= 0x80 || byte == '\n' || (byte | fold) == wanted) {
                return i;
            }
        }
        return size;
    }

    std::vector<Target> targets_;
};

int rankWithMatcher(std::string_view query, std::string_view contents) {
    const std::string needleText = Text::removingWhitespace(Text::lowercased(Text::trimSpaces(query)));
    const FuzzyMatcher::PreparedQuery needle = FuzzyMatcher::prepareQuery(needleText);
    // Characters of several scalars in the needle would need the real test.
    const bool filters = !needle.empty() && needle.clusters.empty() &&
                         std::find(needle.keys.begin(), needle.keys.end(), '\n') == needle.keys.end();
    const LineFilter filter(filters ? needle.keys : std::vector<std::uint32_t>{});

    // A line by where it lies in the text, so that equal scores keep the file's order.
    struct Hit {
        double score;
        std::size_t offset;
        std::size_t length;
    };
    std::vector<Hit> hits;
    FuzzyMatcher::PreparedText text;
    std::vector<int> positions;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t searched = start;
        if (filters && !filter.mayMatch(contents, start, searched)) {
            start = searched + 1;
            continue;
        }
        const std::size_t end = lineEnd(contents, searched);
        const std::string_view line = contents.substr(start, end - start);
        FuzzyMatcher::prepare(line, text);
        if (const auto score = FuzzyMatcher::match(needle, text, positions)) {
            hits.push_back(Hit{*score, start, line.size()});
        }
        start = end + 1;
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.score > b.score || (a.score == b.score && a.offset < b.offset);
    });
    Output out;
    for (const Hit& hit : hits) {
        out.line(contents.substr(hit.offset, hit.length));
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
    Input input;
    if (!input.open(path)) {
        std::fprintf(stderr, "tool_rank_lines: cannot read %s\n", path);
        return 1;
    }
    const std::string_view contents = input.text();
    return engine ? rankWithEngine(query, splitLines(contents)) : rankWithMatcher(query, contents);
}
