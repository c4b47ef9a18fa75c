#include "Base/Url.hpp"

#include "Base/Text.hpp"

#include <cstddef>

namespace velto {

namespace {

bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool isHex(char c) {
    return hexValue(c) >= 0;
}

bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelim(char c) {
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
        return true;
    default:
        return false;
    }
}

// The characters a component may hold besides unreserved ones, sub-delims and %XX escapes.
enum class Component { regName, userInfo, path, query };

bool allowedExtra(char c, Component component) {
    switch (component) {
    case Component::regName:
        return false;
    case Component::userInfo:
        return c == ':';
    case Component::path:
        return c == ':' || c == '@' || c == '/';
    case Component::query:
        return c == ':' || c == '@' || c == '/' || c == '?';
    }
    return false;
}

bool isValidComponent(std::string_view text, Component component) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
                return false;
            }
            i += 2;
            continue;
        }
        if (!isUnreserved(c) && !isSubDelim(c) && !allowedExtra(c, component)) {
            return false;
        }
    }
    return true;
}

// dec-octet "." dec-octet "." dec-octet "." dec-octet, without leading zeros.
bool isIPv4(std::string_view text) {
    int octets = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t start = i;
        int value = 0;
        while (i < text.size() && isDigit(text[i]) && i - start < 3) {
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        const std::size_t digits = i - start;
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) {
            return false;
        }
        ++octets;
        if (octets == 4) {
            return i == text.size();
        }
        if (i >= text.size() || text[i] != '.') {
            return false;
        }
        ++i;
    }
}

// Counts the 16-bit groups of one side of "::" ("" has none); an IPv4 tail counts two. False when malformed.
bool countGroups(std::string_view part, bool mayEndInIPv4, int& groups) {
    groups = 0;
    if (part.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = part.find(':', start);
        const std::string_view group =
            part.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        const bool last = colon == std::string_view::npos;
        if (last && mayEndInIPv4 && group.find('.') != std::string_view::npos) {
            if (!isIPv4(group)) {
                return false;
            }
            groups += 2;
            return true;
        }
        if (group.empty() || group.size() > 4) {
            return false;
        }
        for (const char c : group) {
            if (!isHex(c)) {
                return false;
            }
        }
        ++groups;
        if (last) {
            return true;
        }
        start = colon + 1;
    }
}

bool isIPv6(std::string_view text) {
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) {
        int groups = 0;
        return countGroups(text, true, groups) && groups == 8;
    }
    if (text.find("::", gap + 1) != std::string_view::npos) {
        return false;
    }
    int head = 0;
    int tail = 0;
    return countGroups(text.substr(0, gap), false, head) && countGroups(text.substr(gap + 2), true, tail) &&
           head + tail <= 7;
}

// "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool isIPvFuture(std::string_view text) {
    if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) {
        return false;
    }
    std::size_t i = 1;
    while (i < text.size() && isHex(text[i])) {
        ++i;
    }
    if (i == 1 || i >= text.size() || text[i] != '.') {
        return false;
    }
    ++i;
    if (i >= text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!isUnreserved(c) && !isSubDelim(c) && c != ':') {
            return false;
        }
    }
    return true;
}

// Digits only; an empty port is allowed and means none. Ports beyond 65535 name nothing that can be reached.
bool parsePort(std::string_view text, std::optional<int>& port) {
    if (text.empty()) {
        port.reset();
        return true;
    }
    long value = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
        if (value > 65535) {
            return false;
        }
    }
    port = static_cast<int>(value);
    return true;
}

bool parseAuthority(std::string_view authority, Url& url) {
    std::string_view hostPort = authority;
    const std::size_t at = authority.find('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        if (!isValidComponent(userInfo, Component::userInfo)) {
            return false;
        }
        url.user = std::string(userInfo);
        hostPort = authority.substr(at + 1);
    }
    std::string_view portText;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view literal = hostPort.substr(1, close - 1);
        if (!isIPv6(literal) && !isIPvFuture(literal)) {
            return false;
        }
        const std::string_view after = hostPort.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return false;
            }
            portText = after.substr(1);
        }
        url.host = std::string(literal);
    } else {
        const std::size_t colon = hostPort.find(':');
        const std::string_view host = hostPort.substr(0, colon);
        if (!isValidComponent(host, Component::regName)) {
            return false;
        }
        if (colon != std::string_view::npos) {
            portText = hostPort.substr(colon + 1);
        }
        url.host = std::string(host);
    }
    return parsePort(portText, url.port);
}

// The length of the scheme when the text starts with one followed by ":", else 0.
std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !isAlpha(text[0])) {
        return 0;
    }
    std::size_t i = 1;
    while (i < text.size() &&
           (isAlpha(text[i]) || isDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.')) {
        ++i;
    }
    return (i < text.size() && text[i] == ':') ? i : 0;
}

bool isUnreservedByte(unsigned char c) {
    return c < 0x80 && isUnreserved(static_cast<char>(c));
}

bool isQueryByte(unsigned char c) {
    if (c >= 0x80) {
        return false;
    }
    const char ch = static_cast<char>(c);
    return isUnreserved(ch) || isSubDelim(ch) || allowedExtra(ch, Component::query);
}

bool isPathByte(unsigned char c) {
    if (c >= 0x80) {
        return false;
    }
    const char ch = static_cast<char>(c);
    return isUnreserved(ch) || isSubDelim(ch) || allowedExtra(ch, Component::path);
}

template <typename Allowed> std::string encode(std::string_view text, Allowed allowed) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Encoded bytes must decode to text again, so ill-formed input is repaired first.
    const std::string valid = Text::decodeUtf8Lossy(text);
    std::string out;
    out.reserve(valid.size());
    for (const char ch : valid) {
        const auto c = static_cast<unsigned char>(ch);
        if (allowed(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0F]);
        }
    }
    return out;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    Url url;
    url.text = std::string(text);

    std::string_view rest = text;
    const std::size_t scheme = schemeLength(text);
    if (scheme > 0) {
        url.scheme = std::string(text.substr(0, scheme));
        rest = text.substr(scheme + 1);
    }

    const std::size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        const std::string_view fragment = rest.substr(hash + 1);
        if (!isValidComponent(fragment, Component::query)) {
            return std::nullopt;
        }
        url.fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }

    const std::size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        const std::string_view query = rest.substr(question + 1);
        if (!isValidComponent(query, Component::query)) {
            return std::nullopt;
        }
        url.query = std::string(query);
        rest = rest.substr(0, question);
    }

    std::string_view path = rest;
    if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
        const std::size_t slash = rest.find('/', 2);
        const std::string_view authority =
            rest.substr(2, slash == std::string_view::npos ? std::string_view::npos : slash - 2);
        if (!parseAuthority(authority, url)) {
            return std::nullopt;
        }
        path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    } else if (scheme == 0 && !path.empty() && path[0] != '/') {
        // Without a scheme, a colon in the first segment would have been read as one.
        const std::size_t colon = path.find(':');
        if (colon != std::string_view::npos && colon < path.find('/')) {
            return std::nullopt;
        }
    }
    if (!isValidComponent(path, Component::path)) {
        return std::nullopt;
    }
    url.path = std::string(path);
    return url;
}

Url Url::fileURL(std::string_view absolutePath) {
    std::string path = encode(absolutePath, isPathByte);
    if (path.empty() || path.front() != '/') {
        // Without the leading slash the first segment would be read as the host.
        path.insert(path.begin(), '/');
    }
    Url url;
    url.text = "file://" + path;
    url.scheme = "file";
    url.host = std::string();
    url.path = std::move(path);
    return url;
}

namespace PercentEncoding {

std::string encodeUnreserved(std::string_view text) {
    return encode(text, isUnreservedByte);
}

std::string encodeQuery(std::string_view text) {
    return encode(text, isQueryByte);
}

std::optional<std::string> decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
        i += 2;
    }
    if (!Text::isValidUtf8(out)) {
        return std::nullopt;
    }
    return out;
}

} // namespace PercentEncoding

} // namespace velto
