#pragma once
// A bang: a keyword, a name and an address template. Typing the keyword, a space and search terms offers
// the template's address with the terms filled in; the keyword alone opens a template that needs none.
// A plain value; made and used on the main thread.

#include "Base/Url.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class Bang {
public:
    // What the user types before the search terms; matched ignoring case.
    std::string keyword;
    // The name shown for the bang.
    std::string name;
    // The address to open, with the placeholders "{query}" and "{clipboard}" (each any number of times). A
    // template with neither is a bookmark and opens unchanged.
    std::string urlTemplate;

    // A new, empty bang with a fresh identifier.
    Bang();
    Bang(std::string keyword, std::string name, std::string urlTemplate);
    // An existing bang: the identifier is its upper-case UUID text.
    Bang(std::string keyword, std::string name, std::string urlTemplate, std::string id);

    // Identity of the row in the settings; never changes.
    const std::string& id() const { return id_; }

    // A bang a query addresses, with the search terms that follow its keyword.
    struct Match;

    // The bang the query addresses: the longest keyword wins, and of equal ones the earlier in the list.
    static std::optional<Match> match(std::string_view query, const std::vector<Bang>& bangs);
    // The template filled with the argument and the clipboard text (the pasteboard's when none is passed,
    // read only when the template needs it), each encoded as one opaque value. None when the result does not
    // parse as a URL.
    std::optional<Url> url(std::string_view argument,
                           std::optional<std::string> clipboard = std::nullopt) const;

    // The six bangs a new user starts with; made once per run, identifiers included.
    static const std::vector<Bang>& starters();
    // What is wrong with the list, for the settings; empty when all is well.
    static std::vector<std::string> problems(const std::vector<Bang>& bangs);

    // The stored form: a UTF-8 JSON array of objects with "keyword", "name", "template" and "id".
    static std::string encodeList(const std::vector<Bang>& bangs);
    // None when the text is not such an array or any element lacks a key, holds another type or an "id"
    // that is no UUID: one bad element makes the whole list unreadable.
    static std::optional<std::vector<Bang>> decodeList(std::string_view json);

    bool operator==(const Bang&) const = default;

private:
    std::string id_;
};

struct Bang::Match {
    Bang bang;
    std::string argument; // the search terms, trimmed; empty for the keyword alone
    bool operator==(const Match&) const = default;
};

} // namespace velto
