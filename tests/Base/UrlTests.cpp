#include "Base/Url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

using std::nullopt;
using std::optional;
using std::string;

struct ParseCase {
    string text;
    string scheme;
    optional<string> user;
    optional<string> host;
    optional<int> port;
    string path;
    optional<string> query;
    optional<string> fragment;
};

TEST(UrlParse, ComponentsOfTextsThatParse) {
    const std::vector<ParseCase> cases = {
        // {text, scheme, user, host, port, path, query, fragment}
        {"mailto:x@y.com", "mailto", nullopt, nullopt, nullopt, "x@y.com", nullopt, nullopt},
        {"ssh://host", "ssh", nullopt, "host", nullopt, "", nullopt, nullopt},
        {"file:///tmp/x", "file", nullopt, "", nullopt, "/tmp/x", nullopt, nullopt},
        // A host and a port without a scheme read as a scheme and a path.
        {"localhost:8080", "localhost", nullopt, nullopt, nullopt, "8080", nullopt, nullopt},
        {"example.com:8080/x", "example.com", nullopt, nullopt, nullopt, "8080/x", nullopt, nullopt},
        {"example.com/path", "", nullopt, nullopt, nullopt, "example.com/path", nullopt, nullopt},
        {"https://a.b/c?d=e#f", "https", nullopt, "a.b", nullopt, "/c", "d=e", "f"},
        {"HTTP://Example.COM/", "HTTP", nullopt, "Example.COM", nullopt, "/", nullopt, nullopt},
        {"http://user:pw@host:8080/p", "http", "user:pw", "host", 8080, "/p", nullopt, nullopt},
        {"http://host:/p", "http", nullopt, "host", nullopt, "/p", nullopt, nullopt},
        {"http://[::1]:8080/", "http", nullopt, "::1", 8080, "/", nullopt, nullopt},
        {"http://[2001:db8::7]/a", "http", nullopt, "2001:db8::7", nullopt, "/a", nullopt, nullopt},
        {"http://[::ffff:192.0.2.1]", "http", nullopt, "::ffff:192.0.2.1", nullopt, "", nullopt, nullopt},
        {"http://[1:2:3:4:5:6:7:8]", "http", nullopt, "1:2:3:4:5:6:7:8", nullopt, "", nullopt, nullopt},
        {"http://[v1.fe:x]/", "http", nullopt, "v1.fe:x", nullopt, "/", nullopt, nullopt},
        {"http://192.168.0.1:65535", "http", nullopt, "192.168.0.1", 65535, "", nullopt, nullopt},
        {"https://www.example.com/search?q=AT%26T", "https", nullopt, "www.example.com", nullopt, "/search",
         "q=AT%26T", nullopt},
        {"https://a.b/?q=a/b?c#x?y/z", "https", nullopt, "a.b", nullopt, "/", "q=a/b?c", "x?y/z"},
        {"https://a.b?#", "https", nullopt, "a.b", nullopt, "", "", ""},
        {"javascript:alert(1)", "javascript", nullopt, nullopt, nullopt, "alert(1)", nullopt, nullopt},
        {"x-app+1.2:/open", "x-app+1.2", nullopt, nullopt, nullopt, "/open", nullopt, nullopt},
        {"//host/path", "", nullopt, "host", nullopt, "/path", nullopt, nullopt},
        {"/abs/pa:th", "", nullopt, nullopt, nullopt, "/abs/pa:th", nullopt, nullopt},
        {"./a:b", "", nullopt, nullopt, nullopt, "./a:b", nullopt, nullopt},
        {"?q", "", nullopt, nullopt, nullopt, "", "q", nullopt},
        {"a%20b", "", nullopt, nullopt, nullopt, "a%20b", nullopt, nullopt},
    };
    for (const auto& c : cases) {
        const auto url = Url::parse(c.text);
        ASSERT_TRUE(url.has_value()) << c.text;
        EXPECT_EQ(url->text, c.text);
        EXPECT_EQ(url->scheme, c.scheme) << c.text;
        EXPECT_EQ(url->user, c.user) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->path, c.path) << c.text;
        EXPECT_EQ(url->query, c.query) << c.text;
        EXPECT_EQ(url->fragment, c.fragment) << c.text;
    }
}

TEST(UrlParse, TextsThatDoNotParse) {
    const std::vector<string> cases = {
        "",
        "http://exa mple.com", // a space
        " http://a.b",
        "https://\xE4\xBE\x8B\xE3\x81\x88.jp", // non-ASCII
        "caf\xC3\xA9",
        "http://a/%zz", // invalid escapes
        "http://a/%4",
        "100%",
        "http://a/?q=%",
        "https://a.b/{query}", // braces, bars, backslashes, quotes, carets, backticks, angle brackets
        "http://a/b|c",
        "http://a\\b",
        "http://a/\"x\"",
        "http://a/^",
        "http://a/`",
        "http://a/<b>",
        "http://a/b[1]",
        "http://a\tb",
        "http://a/\n",
        "http://[::1/", // unclosed or malformed host literals
        "http://[1:2]/",
        "http://[::1::2]/",
        "http://[1:2:3:4:5:6:7:8:9]/",
        "http://[12345::]/",
        "http://[::256.0.0.1]/",
        "http://[::1]x/",
        "http://host:80a/", // bad ports
        "http://host:99999/",
        "http://host:1:2/",
        "http://a@b@c/",
        "a#b#c",    // a second fragment delimiter
        "1abc:def", // a colon in the first segment of a relative path
        ":foo",
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(Url::parse(text).has_value()) << text;
    }
}

TEST(UrlParse, EqualityIsByText) {
    EXPECT_EQ(*Url::parse("https://a.b/c"), *Url::parse("https://a.b/c"));
    EXPECT_FALSE(*Url::parse("https://a.b/c") == *Url::parse("https://a.b/C"));
}

TEST(UrlFile, FileUrlsEncodeWhatAPathMayNotHold) {
    struct FileCase {
        string path;
        string text;
    };
    const std::vector<FileCase> cases = {
        {"/tmp/x", "file:///tmp/x"},
        {"/tmp/a b", "file:///tmp/a%20b"},
        {"/tmp/100%.txt", "file:///tmp/100%25.txt"},
        {"/home/\xC3\xBC", "file:///home/%C3%BC"},
        {"/a#b?c", "file:///a%23b%3Fc"},
        {"/", "file:///"},
        {"relative/x", "file:///relative/x"},
    };
    for (const auto& c : cases) {
        const Url url = Url::fileURL(c.path);
        EXPECT_EQ(url.text, c.text) << c.path;
        EXPECT_EQ(url.scheme, "file");
        EXPECT_EQ(url.host, std::optional<string>(""));
        // A file URL is itself a text that parses to the same components.
        const auto parsed = Url::parse(url.text);
        ASSERT_TRUE(parsed.has_value()) << url.text;
        EXPECT_EQ(parsed->path, url.path) << url.text;
    }
}

TEST(UrlPercentEncoding, UnreservedAndQuerySets) {
    struct EncodeCase {
        string text;
        string unreserved;
        string query;
    };
    const std::vector<EncodeCase> cases = {
        {"AT&T", "AT%26T", "AT&T"},
        {"c++", "c%2B%2B", "c++"},
        {"\xC3\xBC", "%C3%BC", "%C3%BC"},
        {" ", "%20", "%20"},
        {"a/b?c=d", "a%2Fb%3Fc%3Dd", "a/b?c=d"},
        {"-._~", "-._~", "-._~"},
        {"100%", "100%25", "100%25"},
        {"#[]", "%23%5B%5D", "%23%5B%5D"},
        {"{query}", "%7Bquery%7D", "%7Bquery%7D"},
        {"!$'()*,;:@", "%21%24%27%28%29%2A%2C%3B%3A%40", "!$'()*,;:@"},
        {"", "", ""},
        {"\xFF", "%EF%BF%BD", "%EF%BF%BD"}, // ill-formed input is repaired before encoding
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentEncoding::encodeUnreserved(c.text), c.unreserved) << c.text;
        EXPECT_EQ(PercentEncoding::encodeQuery(c.text), c.query) << c.text;
        // Both encodings decode back to the (well-formed) text.
        if (c.text != "\xFF") {
            EXPECT_EQ(PercentEncoding::decode(c.unreserved), c.text) << c.text;
            EXPECT_EQ(PercentEncoding::decode(c.query), c.text) << c.text;
        }
    }
}

TEST(UrlPercentEncoding, DecodeRejectsMalformedEscapesAndNonUtf8) {
    const std::vector<std::pair<string, optional<string>>> cases = {
        {"a%20b", "a b"}, {"%c3%bc", "\xC3\xBC"}, {"a+b", "a+b"},   {"", ""},         {"%", nullopt},
        {"%2", nullopt},  {"a%zz", nullopt},      {"%FF", nullopt}, {"%C3", nullopt},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(PercentEncoding::decode(text), decoded) << text;
    }
}

} // namespace
} // namespace velto
