#pragma once
// Styled text as the release notes are shown: runs of text, each with its character styles and, for a link
// that may be opened, its address. It holds no colours, fonts, images or anything to load. A value.

#include <optional>
#include <string>
#include <vector>

namespace velto {

struct RichText {
    struct Run {
        std::string text;
        bool bold = false;
        bool italic = false;
        bool code = false;
        bool strikethrough = false;
        std::optional<std::string> link; // only an address that may be opened (http, https, mailto)
        bool operator==(const Run&) const = default;
    };

    std::vector<Run> runs;

    static RichText plain(std::string text);
    // The text of every run, joined.
    std::string string() const;
    // Appends a run, merged into the last one when their styles agree.
    void append(Run run);
    bool operator==(const RichText&) const = default;
};

} // namespace velto
