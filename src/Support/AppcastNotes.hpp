#pragma once
// The notes of recent releases, read from the application's update feed (an RSS document whose items are the
// releases). It only reads: nothing is stored, cached or sent anywhere, and nothing is downloaded but the
// feed itself. Main thread, except parse, which is pure and may run anywhere.

#include "Platform/Http.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velto::AppcastNotes {

struct Release {
    std::string version; // never empty
    std::optional<std::string> build;
    std::optional<std::chrono::sys_seconds> date;
    std::string format = "html"; // how notes is written: "html", "markdown" or anything else (plain text)
    std::string notes;

    // The version, a colon and the build ("2.1:210"; "2.1:" without a build).
    std::string id() const;
    bool operator==(const Release&) const = default;
};

// No feed address is configured. It carries no message of its own.
enum class FetchError { noFeedURL };

// The download failed; its description is the transport's own text.
struct DownloadFailure {
    std::string description;
    bool operator==(const DownloadFailure&) const = default;
};

using FetchResult = std::variant<std::vector<Release>, FetchError, DownloadFailure>;

inline constexpr const char* feedURLKey = "UpdateFeedURL";

// A stalled transfer ends after this, and a body past the cap is refused rather than read.
inline constexpr HttpLimits feedLimits{seconds(15), std::size_t{4} * 1024 * 1024};

// The feed's address: the user defaults' text under "UpdateFeedURL", else the program's built-in one. None
// when neither is set, when the text is no URL, or when it is not an http or https address (the feed is only
// ever fetched from the web). An empty text in the user defaults thus turns the feed off.
std::optional<std::string> feedURL();

// Downloads the feed and calls completion on the main thread with at most limit releases, newest first, or
// why there are none: FetchError::noFeedURL (answered at once, nothing downloaded), or the download's
// failure. The body is read whatever the response's status: an error page is a feed without releases.
void fetch(int limit, std::function<void(FetchResult)> completion, const HttpLimits& limits = feedLimits);

// Every release of a feed, newest first. Never fails: what cannot be read is left out, and a document that
// breaks off keeps the releases finished before the break. No external entity is ever resolved, and internal
// entities may not blow the document up.
std::vector<Release> parse(std::string_view data);

// The order of releases: whether version a is greater than b, comparing runs of ASCII digits by their value
// and everything else character by character, case-sensitively, in no locale.
bool isNewer(std::string_view a, std::string_view b);

// A pubDate in the RSS form "Tue, 02 Dec 2025 10:00:00 +0000" (read in the POSIX locale); none otherwise.
std::optional<std::chrono::sys_seconds> parseDate(std::string_view text);

} // namespace velto::AppcastNotes
