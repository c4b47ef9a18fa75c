#pragma once
// URL parsing and percent-encoding. Thread-safe, pure.

#include <optional>
#include <string>
#include <string_view>

namespace velto {

// A parsed URL (RFC 3986 generic syntax). Components are kept as written (percent-encoding untouched).
struct Url {
    std::string text; // the whole URL as given
    std::string scheme;
    // The whole userinfo ("user:password").
    std::optional<std::string> user;
    // Present (maybe empty) whenever there is an authority; an IP literal is kept without its brackets.
    std::optional<std::string> host;
    // None also for "host:" with no digits.
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    // Parses an absolute or relative reference. A text with characters a URL may not hold (spaces, non-ASCII,
    // a lone "%") does not parse. The scheme is whatever the syntax reads as one: a letter, then letters,
    // digits, "+", "-" or ".", then ":" at the start; so "localhost:8080" has the scheme "localhost".
    // The empty text and a port beyond 65535 do not parse either.
    static std::optional<Url> parse(std::string_view text);
    // A file URL for an absolute path (percent-encoding what a path may not hold, "%" included); a path
    // without its leading "/" gets one, so that its first segment is never read as a host.
    static Url fileURL(std::string_view absolutePath);

    bool operator==(const Url& other) const { return text == other.text; }
};

namespace PercentEncoding {
// Everything outside the unreserved set (ALPHA / DIGIT / "-" / "." / "_" / "~") is encoded.
std::string encodeUnreserved(std::string_view text);
// Everything outside the set a URL query may hold is encoded ("&", "=", "+", "?" and "/" pass).
std::string encodeQuery(std::string_view text);
// Decodes %XX escapes; none for a malformed escape or a result that is not UTF-8.
std::optional<std::string> decode(std::string_view text);
} // namespace PercentEncoding

} // namespace velto
