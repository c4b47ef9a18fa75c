#include "Support/NoteRendering.hpp"

#include "Base/Text.hpp"
#include "Base/Url.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>

namespace velto::NoteRendering {

namespace {

using Run = RichText::Run;

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isAsciiPunctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
           (c >= '{' && c <= '~');
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiAlphanumeric(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

std::optional<std::string> openable(std::string_view url) {
    if (isOpenableLink(url)) {
        return std::string(url);
    }
    return std::nullopt;
}

// --- Character references, shared by both formats --------------------------------------------------------

// The references release notes use; others stay as written.
const std::map<std::string, std::string, std::less<>>& namedEntities() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"amp", "&"},         {"lt", "<"},         {"gt", ">"},          {"quot", "\""},
        {"apos", "'"},        {"nbsp", "\u00A0"},  {"ndash", "\u2013"},  {"mdash", "\u2014"},
        {"hellip", "\u2026"}, {"bull", "\u2022"},  {"middot", "\u00B7"}, {"lsquo", "\u2018"},
        {"rsquo", "\u2019"},  {"ldquo", "\u201C"}, {"rdquo", "\u201D"},  {"laquo", "\u00AB"},
        {"raquo", "\u00BB"},  {"copy", "\u00A9"},  {"reg", "\u00AE"},    {"trade", "\u2122"},
        {"times", "\u00D7"},  {"euro", "\u20AC"},  {"rarr", "\u2192"},   {"larr", "\u2190"},
        {"deg", "\u00B0"},
    };
    return table;
}

// A reference at text[i] (which is "&"): its text and the length read, or nothing.
std::optional<std::pair<std::string, std::size_t>> entityAt(std::string_view text, std::size_t i) {
    std::size_t semicolon = text.find(';', i + 1);
    if (semicolon == std::string_view::npos || semicolon - i > 32) {
        return std::nullopt;
    }
    std::string_view body = text.substr(i + 1, semicolon - i - 1);
    std::size_t length = semicolon - i + 1;
    if (body.size() >= 2 && body[0] == '#') {
        bool hex = body[1] == 'x' || body[1] == 'X';
        std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        if (error != std::errc() || end != digits.data() + digits.size()) {
            return std::nullopt;
        }
        bool valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        return std::pair{Text::fromCodePoint(valid ? static_cast<char32_t>(value) : U'\uFFFD'), length};
    }
    auto it = namedEntities().find(body);
    if (it == namedEntities().end()) {
        return std::nullopt;
    }
    return std::pair{it->second, length};
}

// --- Markdown ----------------------------------------------------------------------------------------------

// One piece of an inline parse: literal text, or a run of emphasis delimiters still to be matched.
struct Piece {
    explicit Piece(Run literal) : run(std::move(literal)) {}
    Piece(Run empty, char kind, std::size_t length) : run(std::move(empty)), delimiter(kind), count(length) {}
    Run run;
    char delimiter = 0; // '*', '_' or '~' while unmatched characters remain
    std::size_t count = 0;
    bool canOpen = false;
    bool canClose = false;
};

class InlineParser {
public:
    InlineParser(std::string_view text, bool insideLink) : text_(text), insideLink_(insideLink) {
        indexBackticks();
        if (!insideLink_) {
            matchBrackets();
        }
    }

    std::vector<Run> parse(const std::optional<std::string>& link) {
        std::string pending;
        auto flush = [&] {
            if (!pending.empty()) {
                pieces_.push_back(Piece{Run{std::move(pending), false, false, false, false, link}});
                pending.clear();
            }
        };
        std::size_t i = 0;
        while (i < text_.size()) {
            char c = text_[i];
            if (c == '\\' && i + 1 < text_.size() && isAsciiPunctuation(text_[i + 1])) {
                pending += text_[i + 1];
                i += 2;
            } else if (c == '`') {
                std::size_t n = runLength(i, '`');
                std::size_t close = closingBackticks(i + n, n);
                if (close == std::string_view::npos) {
                    pending.append(n, '`');
                    i += n;
                    continue;
                }
                flush();
                std::string content(text_.substr(i + n, close - i - n));
                if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ' &&
                    content.find_first_not_of(' ') != std::string::npos) {
                    content = content.substr(1, content.size() - 2);
                }
                pieces_.push_back(Piece{Run{std::move(content), false, false, true, false, link}});
                i = close + n;
            } else if (c == '&') {
                if (auto entity = entityAt(text_, i)) {
                    pending += entity->first;
                    i += entity->second;
                } else {
                    pending += c;
                    ++i;
                }
            } else if (c == '<' && !insideLink_ && autolink(i, flush)) {
                // autolink consumed it
            } else if ((c == '[' || (c == '!' && i + 1 < text_.size() && text_[i + 1] == '[')) &&
                       !insideLink_ && inlineLink(i, flush)) {
                // inlineLink consumed it
            } else if (c == '*' || c == '_' || c == '~') {
                flush();
                std::size_t n = runLength(i, c);
                delimiterRun(i, n, c, link);
                i += n;
            } else {
                pending += c;
                ++i;
            }
        }
        flush();
        resolveEmphasis();
        std::vector<Run> runs;
        for (auto& piece : pieces_) {
            if (piece.delimiter) {
                piece.run.text.assign(piece.count, piece.delimiter);
            }
            if (!piece.run.text.empty()) {
                runs.push_back(std::move(piece.run));
            }
        }
        return runs;
    }

private:
    std::size_t runLength(std::size_t i, char c) const {
        std::size_t n = 0;
        while (i + n < text_.size() && text_[i + n] == c) {
            ++n;
        }
        return n;
    }

    // Backtick runs by length, so that finding a code span's end never rescans the text.
    void indexBackticks() {
        for (std::size_t i = 0; i < text_.size();) {
            if (text_[i] == '`') {
                std::size_t n = runLength(i, '`');
                backticks_[n].push_back(i);
                i += n;
            } else {
                ++i;
            }
        }
    }

    std::size_t closingBackticks(std::size_t from, std::size_t n) const {
        auto it = backticks_.find(n);
        if (it == backticks_.end()) {
            return std::string_view::npos;
        }
        auto at = std::lower_bound(it->second.begin(), it->second.end(), from);
        return at == it->second.end() ? std::string_view::npos : *at;
    }

    // Each "[" with the "]" that closes it, found in one pass.
    void matchBrackets() {
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\\') {
                ++i;
            } else if (text_[i] == '[') {
                open.push_back(i);
            } else if (text_[i] == ']' && !open.empty()) {
                closing_[open.back()] = i;
                open.pop_back();
            }
        }
    }

    template <class Flush> bool autolink(std::size_t& i, Flush& flush) {
        std::size_t end = text_.find('>', i + 1);
        if (end == std::string_view::npos) {
            return false;
        }
        std::string_view inside = text_.substr(i + 1, end - i - 1);
        if (inside.empty() ||
            std::any_of(inside.begin(), inside.end(), [](char c) { return isAsciiSpace(c) || c == '<'; })) {
            return false;
        }
        std::size_t colon = inside.find(':');
        bool isUri =
            colon != std::string_view::npos && colon >= 2 && colon <= 32 && isAsciiLetter(inside[0]) &&
            std::all_of(inside.begin(), inside.begin() + static_cast<std::ptrdiff_t>(colon),
                        [](char c) { return isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.'; });
        bool isEmail = !isUri && inside.find('@') != std::string_view::npos && inside.front() != '@' &&
                       inside.back() != '@';
        if (!isUri && !isEmail) {
            return false;
        }
        flush();
        std::string target = isEmail ? "mailto:" + std::string(inside) : std::string(inside);
        pieces_.push_back(Piece{Run{std::string(inside), false, false, false, false, openable(target)}});
        i = end + 1;
        return true;
    }

    // "[text](destination "title")", or an image "![alt](source)", whose alt text is shown and whose
    // source is never loaded.
    template <class Flush> bool inlineLink(std::size_t& i, Flush& flush) {
        bool image = text_[i] == '!';
        std::size_t open = image ? i + 1 : i;
        auto match = closing_.find(open);
        if (match == closing_.end()) {
            return false;
        }
        std::size_t close = match->second;
        std::size_t p = close + 1;
        if (p >= text_.size() || text_[p] != '(') {
            return false;
        }
        ++p;
        auto skipSpaces = [&] {
            while (p < text_.size() && isAsciiSpace(text_[p])) {
                ++p;
            }
        };
        skipSpaces();
        std::string destination;
        if (p < text_.size() && text_[p] == '<') {
            std::size_t end = text_.find('>', p + 1);
            if (end == std::string_view::npos ||
                text_.substr(p + 1, end - p - 1).find('\n') != std::string_view::npos) {
                return false;
            }
            destination = std::string(text_.substr(p + 1, end - p - 1));
            p = end + 1;
        } else {
            int depth = 0;
            while (p < text_.size() && !isAsciiSpace(text_[p])) {
                char c = text_[p];
                if (c == '\\' && p + 1 < text_.size() && isAsciiPunctuation(text_[p + 1])) {
                    destination += text_[p + 1];
                    p += 2;
                    continue;
                }
                if (c == '(') {
                    ++depth;
                } else if (c == ')') {
                    if (depth == 0) {
                        break;
                    }
                    --depth;
                }
                destination += c;
                ++p;
            }
        }
        skipSpaces();
        if (p < text_.size() && (text_[p] == '"' || text_[p] == '\'' || text_[p] == '(')) {
            char end = text_[p] == '(' ? ')' : text_[p];
            std::size_t stop = text_.find(end, p + 1);
            if (stop == std::string_view::npos) {
                return false;
            }
            p = stop + 1;
            skipSpaces();
        }
        if (p >= text_.size() || text_[p] != ')') {
            return false;
        }
        flush();
        std::string_view label = text_.substr(open + 1, close - open - 1);
        std::optional<std::string> target = image ? std::nullopt : openable(destination);
        for (auto& run : InlineParser(label, true).parse(target)) {
            pieces_.push_back(Piece{std::move(run)});
        }
        i = p + 1;
        return true;
    }

    void delimiterRun(std::size_t i, std::size_t n, char c, const std::optional<std::string>& link) {
        char before = i == 0 ? ' ' : text_[i - 1];
        char after = i + n >= text_.size() ? ' ' : text_[i + n];
        bool left = !isAsciiSpace(after) &&
                    (!isAsciiPunctuation(after) || isAsciiSpace(before) || isAsciiPunctuation(before));
        bool right = !isAsciiSpace(before) &&
                     (!isAsciiPunctuation(before) || isAsciiSpace(after) || isAsciiPunctuation(after));
        Piece piece(Run{"", false, false, false, false, link}, c, n);
        if (c == '_') {
            piece.canOpen = left && (!right || isAsciiPunctuation(before));
            piece.canClose = right && (!left || isAsciiPunctuation(after));
        } else {
            piece.canOpen = left;
            piece.canClose = right;
        }
        if (c == '~' && n > 2) {
            piece.canOpen = piece.canClose = false;
        }
        pieces_.push_back(std::move(piece));
    }

    // Matches closers with the nearest opener of the same character, as CommonMark's delimiter stack does
    // (each kind keeps its open delimiters on a stack, so the work stays linear).
    void resolveEmphasis() {
        std::map<char, std::vector<std::size_t>> openers;
        // Style changes as differences at piece indices, applied in one sweep at the end.
        std::vector<std::array<int, 3>> changes(pieces_.size() + 1, {0, 0, 0});
        for (std::size_t k = 0; k < pieces_.size(); ++k) {
            Piece& closer = pieces_[k];
            if (!closer.delimiter) {
                continue;
            }
            while (closer.canClose && closer.count > 0) {
                auto& stack = openers[closer.delimiter];
                while (!stack.empty() && pieces_[stack.back()].count == 0) {
                    stack.pop_back();
                }
                if (stack.empty()) {
                    break;
                }
                std::size_t o = stack.back();
                Piece& opener = pieces_[o];
                if (closer.delimiter == '~' && opener.count != closer.count) {
                    break;
                }
                std::size_t use = closer.delimiter == '~'                    ? closer.count
                                  : (opener.count >= 2 && closer.count >= 2) ? 2
                                                                             : 1;
                int style = closer.delimiter == '~' ? 2 : (use == 2 ? 0 : 1);
                changes[o + 1][static_cast<std::size_t>(style)] += 1;
                changes[k][static_cast<std::size_t>(style)] -= 1;
                opener.count -= use;
                closer.count -= use;
                // Delimiters between the two can no longer match anything.
                for (auto& [kind, others] : openers) {
                    while (!others.empty() && others.back() > o) {
                        others.pop_back();
                    }
                }
            }
            if (closer.canOpen && closer.count > 0) {
                openers[closer.delimiter].push_back(k);
            }
        }
        std::array<int, 3> depth{0, 0, 0};
        for (std::size_t k = 0; k < pieces_.size(); ++k) {
            for (std::size_t s = 0; s < 3; ++s) {
                depth[s] += changes[k][s];
            }
            Run& run = pieces_[k].run;
            run.bold = run.bold || depth[0] > 0;
            run.italic = run.italic || depth[1] > 0;
            run.strikethrough = run.strikethrough || depth[2] > 0;
        }
    }

    std::string_view text_;
    bool insideLink_;
    std::vector<Piece> pieces_;
    std::map<std::size_t, std::vector<std::size_t>> backticks_;
    std::map<std::size_t, std::size_t> closing_;
};

// --- HTML --------------------------------------------------------------------------------------------------

bool isBlock(std::string_view name) {
    static const std::array<std::string_view, 22> blocks = {
        "p",  "div", "ul", "ol", "li", "h1",    "h2", "h3",      "h4",      "h5",         "h6",
        "tr", "pre", "hr", "dl", "dt", "table", "dd", "section", "article", "blockquote", "header"};
    return std::find(blocks.begin(), blocks.end(), name) != blocks.end();
}

// Elements whose content is never shown: code, styling, metadata and embedded documents.
bool isHidden(std::string_view name) {
    static const std::array<std::string_view, 11> hidden = {"script",   "style",  "head",   "title",
                                                            "template", "iframe", "object", "embed",
                                                            "noscript", "svg",    "math"};
    return std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}

class HtmlReader {
public:
    explicit HtmlReader(std::string_view text) : text_(text) {}

    RichText read() {
        std::size_t i = 0;
        while (i < text_.size()) {
            char c = text_[i];
            if (c == '<') {
                i = tag(i);
            } else if (c == '&') {
                if (auto entity = entityAt(text_, i)) {
                    characters(entity->first);
                    i += entity->second;
                } else {
                    characters("&");
                    ++i;
                }
            } else {
                std::size_t end = text_.find_first_of("<&", i);
                if (end == std::string_view::npos) {
                    end = text_.size();
                }
                characters(text_.substr(i, end - i));
                i = end;
            }
        }
        // No blank lines at either end.
        while (!out_.runs.empty()) {
            std::string& last = out_.runs.back().text;
            while (!last.empty() && (last.back() == '\n' || last.back() == ' ')) {
                last.pop_back();
            }
            if (!last.empty()) {
                break;
            }
            out_.runs.pop_back();
        }
        return std::move(out_);
    }

private:
    // Reads the tag at text[i] ("<"), answers where reading goes on.
    std::size_t tag(std::size_t i) {
        if (text_.compare(i, 4, "<!--") == 0) {
            std::size_t end = text_.find("-->", i + 4);
            return end == std::string_view::npos ? text_.size() : end + 3;
        }
        std::size_t p = i + 1;
        bool closing = p < text_.size() && text_[p] == '/';
        if (closing) {
            ++p;
        }
        if (p >= text_.size() ||
            !(isAsciiLetter(text_[p]) || (!closing && (text_[p] == '!' || text_[p] == '?')))) {
            characters("<");
            return i + 1;
        }
        std::size_t nameStart = p;
        while (p < text_.size() && (isAsciiAlphanumeric(text_[p]) || text_[p] == '!' || text_[p] == '?' ||
                                    text_[p] == '-' || text_[p] == ':')) {
            ++p;
        }
        std::string name = Text::lowercased(text_.substr(nameStart, p - nameStart));
        std::optional<std::string> href;
        // Attributes, quoted values skipped whole so that a ">" inside one does not end the tag.
        while (p < text_.size() && text_[p] != '>') {
            if (isAsciiSpace(text_[p]) || text_[p] == '/') {
                ++p;
                continue;
            }
            std::size_t attrStart = p;
            while (p < text_.size() && !isAsciiSpace(text_[p]) && text_[p] != '=' && text_[p] != '>' &&
                   text_[p] != '/') {
                ++p;
            }
            std::string attribute = Text::lowercased(text_.substr(attrStart, p - attrStart));
            while (p < text_.size() && isAsciiSpace(text_[p])) {
                ++p;
            }
            std::string value;
            if (p < text_.size() && text_[p] == '=') {
                ++p;
                while (p < text_.size() && isAsciiSpace(text_[p])) {
                    ++p;
                }
                if (p < text_.size() && (text_[p] == '"' || text_[p] == '\'')) {
                    std::size_t end = text_.find(text_[p], p + 1);
                    if (end == std::string_view::npos) {
                        end = text_.size();
                    }
                    value = std::string(text_.substr(p + 1, end - p - 1));
                    p = std::min(end + 1, text_.size());
                } else {
                    std::size_t start = p;
                    while (p < text_.size() && !isAsciiSpace(text_[p]) && text_[p] != '>') {
                        ++p;
                    }
                    value = std::string(text_.substr(start, p - start));
                }
            }
            if (attribute == "href") {
                href = decodeEntities(value);
            }
        }
        std::size_t next = std::min(p + 1, text_.size());
        if (!closing && isHidden(name)) {
            // Skip to the matching end tag; the content is never shown.
            std::string endTag = "</" + name;
            std::size_t at = next;
            while (true) {
                at = text_.find("</", at);
                if (at == std::string_view::npos) {
                    return text_.size();
                }
                if (Text::lowercased(text_.substr(at, endTag.size())) == endTag) {
                    std::size_t gt = text_.find('>', at);
                    return gt == std::string_view::npos ? text_.size() : gt + 1;
                }
                at += 2;
            }
        }
        element(name, closing, href);
        return next;
    }

    static std::string decodeEntities(std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == '&') {
                if (auto entity = entityAt(text, i)) {
                    out += entity->first;
                    i += entity->second;
                    continue;
                }
            }
            out += text[i++];
        }
        return out;
    }

    void element(const std::string& name, bool closing, const std::optional<std::string>& href) {
        int step = closing ? -1 : 1;
        auto adjust = [step](int& counter) { counter = std::max(0, counter + step); };
        if (name == "b" || name == "strong" || name == "th" ||
            (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')) {
            adjust(bold_);
        }
        if (name == "i" || name == "em" || name == "cite" || name == "var" || name == "dfn") {
            adjust(italic_);
        }
        if (name == "code" || name == "tt" || name == "kbd" || name == "samp" || name == "pre") {
            adjust(code_);
        }
        if (name == "pre") {
            adjust(preformatted_);
        }
        if (name == "s" || name == "strike" || name == "del") {
            adjust(strike_);
        }
        if (name == "a") {
            if (closing) {
                if (!links_.empty()) {
                    links_.pop_back();
                }
            } else {
                links_.push_back(href ? openable(*href) : std::nullopt);
            }
        }
        if (name == "br" && !closing) {
            emit("\n");
            atLineStart_ = true;
        } else if (isBlock(name)) {
            lineBreak(name == "p" || name == "ul" || name == "ol" || name == "pre" || name == "blockquote" ||
                      name == "table" || (name.size() == 2 && name[0] == 'h' && name[1] != 'r'));
            if (name == "li" && !closing) {
                emit("\u2022 ");
            }
        }
    }

    // Ends the line (once), with a blank line after paragraphs and other larger blocks.
    void lineBreak(bool blank) {
        if (!anyText_) {
            return;
        }
        std::size_t want = blank ? 2 : 1;
        while (newlines_ < want) {
            emit("\n");
        }
        atLineStart_ = true;
    }

    void characters(std::string_view data) {
        if (preformatted_ > 0) {
            emit(std::string(data));
            return;
        }
        // Runs of white space are one space, none at the start of a line; the space stays in the style it
        // was written in.
        std::string collapsed;
        for (char c : data) {
            if (isAsciiSpace(c)) {
                if (!atLineStart_ && !lastWasSpace_) {
                    collapsed += ' ';
                    lastWasSpace_ = true;
                }
                continue;
            }
            collapsed += c;
            lastWasSpace_ = false;
            atLineStart_ = false;
        }
        emit(collapsed);
    }

    // A line ends without the space before its break.
    void trimTrailingSpace() {
        while (!out_.runs.empty()) {
            std::string& last = out_.runs.back().text;
            while (!last.empty() && last.back() == ' ') {
                last.pop_back();
            }
            if (!last.empty()) {
                return;
            }
            out_.runs.pop_back();
        }
    }

    void emit(std::string text) {
        if (text.empty()) {
            return;
        }
        if (text == "\n") {
            trimTrailingSpace();
            lastWasSpace_ = false;
            ++newlines_;
        } else {
            newlines_ = 0;
            anyText_ = true;
        }
        Run run;
        run.text = std::move(text);
        run.bold = bold_ > 0;
        run.italic = italic_ > 0;
        run.code = code_ > 0;
        run.strikethrough = strike_ > 0;
        run.link = links_.empty() ? std::nullopt : links_.back();
        out_.append(std::move(run));
    }

    std::string_view text_;
    RichText out_;
    int bold_ = 0;
    int italic_ = 0;
    int code_ = 0;
    int strike_ = 0;
    int preformatted_ = 0;
    std::vector<std::optional<std::string>> links_;
    bool atLineStart_ = true;
    bool lastWasSpace_ = false;
    bool anyText_ = false;
    std::size_t newlines_ = 0;
};

} // namespace

bool isOpenableLink(std::string_view url) {
    auto parsed = Url::parse(url);
    if (!parsed) {
        return false;
    }
    std::string scheme = Text::lowercased(parsed->scheme);
    if (scheme == "mailto") {
        return !parsed->path.empty();
    }
    return (scheme == "http" || scheme == "https") && parsed->host && !parsed->host->empty();
}

RichText markdown(std::string_view notes) {
    std::vector<std::string> lines = Text::split(notes, "\n");
    for (auto& line : lines) {
        std::string trimmed = Text::trimSpaces(line);
        if (!trimmed.empty() && trimmed.front() == '#') {
            std::size_t hashes = trimmed.find_first_not_of('#');
            std::string rest = Text::trimSpaces(hashes == std::string::npos ? "" : trimmed.substr(hashes));
            line = "**" + rest + "**";
        }
    }
    std::string source = Text::join(lines, "\n");
    RichText rich;
    for (auto& run : InlineParser(source, false).parse(std::nullopt)) {
        rich.append(std::move(run));
    }
    return rich;
}

std::optional<RichText> html(std::string_view notes) {
    if (!Text::isValidUtf8(notes)) {
        return std::nullopt;
    }
    return HtmlReader(notes).read();
}

RichText rendered(const AppcastNotes::Release& release) {
    if (release.format == "markdown") {
        return markdown(release.notes);
    }
    if (release.format == "html") {
        if (auto rich = html(release.notes)) {
            return *std::move(rich);
        }
    }
    return RichText::plain(Text::decodeUtf8Lossy(release.notes));
}

} // namespace velto::NoteRendering
