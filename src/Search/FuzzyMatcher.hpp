#pragma once
// Scores how well a short query matches a text as an ordered subsequence of its characters: matches at word
// starts and runs of consecutive characters earn more, long texts and late starts cost. Used by the ranking
// for every catalogue item on every keystroke and by the window search.
//
// Stateless; any thread. The scratch tables are per thread and reused between calls, so a match allocates
// nothing but its result.

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velto::FuzzyMatcher {

struct Match {
    double score = 0;
    // For each query character, in order, the index of the text character it matched; strictly increasing.
    std::vector<int> positions;
    bool operator==(const Match&) const = default;
};

// Marks a table cell that no match can reach.
inline constexpr double unmatched = -std::numeric_limits<double>::infinity();

// The characters after which a word is taken to start.
const std::set<std::string>& separators();

// query: characters the caller has already lowercased (and usually stripped of whitespace); candidate: a
// text with its case unchanged. None when the query is not a subsequence of the text; an empty query
// matches anything with score 0 and no positions.
std::optional<Match> match(const std::vector<std::string>& query, std::string_view candidate);

// --- Prepared forms ------------------------------------------------------------------------------------
// Callers that match the same texts again and again (the ranking, keystroke after keystroke) prepare them
// once. Characters become 32-bit keys so that comparing two of them is comparing two integers: a character
// whose canonical composition is one scalar is that scalar; any other character is `clusterKey` plus its
// index in the owner's `clusters`, which hold those characters in composed form.

inline constexpr std::uint32_t clusterKey = 0x8000'0000u;

// A query: the characters to find, in order.
struct PreparedQuery {
    std::vector<std::uint32_t> keys;
    std::vector<std::string> clusters;
    // One bit per single-scalar key (key mod 64): a text lacking one of these bits lacks a query character.
    std::uint64_t presence = 0;

    std::size_t size() const { return keys.size(); }
    bool empty() const { return keys.empty(); }
};

// A text to match against: its lowercased characters and the word-start bonus of each position, kept in
// one block so that matching a text touches as little memory as possible.
struct PreparedText {
    // The keys of the lowercased characters, then one bonus byte per position (0 at a position beyond the
    // text's own characters, where lowercasing made more).
    std::vector<std::uint32_t> cells;
    std::size_t length = 0;
    std::vector<std::string> clusters;
    std::uint64_t presence = 0;

    std::size_t size() const { return length; }
    const std::uint32_t* keys() const { return cells.data(); }
    const std::uint8_t* bonuses() const {
        return reinterpret_cast<const std::uint8_t*>(cells.data() + length);
    }
};

// From characters already lowercased.
PreparedQuery prepareQuery(const std::vector<std::string>& characters);
// From a text, split into its characters as it is (no case mapping).
PreparedQuery prepareQuery(std::string_view text);
// Prepares a text, reusing the storage of `out`.
void prepare(std::string_view candidate, PreparedText& out);
PreparedText prepared(std::string_view candidate);
// The same by the text's characters and their Unicode data alone, without prepare()'s one-pass shortcut for
// common texts: the form that shortcut must give.
void prepareByCharacters(std::string_view candidate, PreparedText& out);

// The score of the best match, its positions in `positions` (resized to the query's length); none when the
// query is not a subsequence. Gives exactly what match() gives for the same query and text.
std::optional<double> match(const PreparedQuery& query, const PreparedText& text,
                            std::vector<int>& positions);

// Whether two prepared queries hold the same characters (canonically equal, one by one).
bool sameCharacters(const PreparedQuery& a, const PreparedQuery& b);

} // namespace velto::FuzzyMatcher
