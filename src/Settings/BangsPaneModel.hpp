#pragma once
// What the Bangs pane shows and does: the engine of the fallback web search, which refreshes the rows at
// once, and the bangs edited in place, whose writes refresh nothing (the next query uses them), with the
// problems that make some of them unusable. Holds no state of its own. Main thread only; borrows the
// settings, which outlive it.

#include "Model/Bang.hpp"
#include "Model/VeltoSettings.hpp"
#include "Model/WebSearchEngine.hpp"
#include "Settings/ListEditor.hpp"
#include "Settings/PaneFollowUp.hpp"

#include <functional>
#include <string>
#include <vector>

namespace velto {

class BangsPaneModel final {
public:
    static constexpr const char* engineHeader = "Web Search";
    static constexpr const char* engineFooter = "Anything that matches nothing else becomes a web search.";
    static constexpr const char* engineLabel = "Web search with";
    static constexpr const char* bangsHeader = "Bangs";
    static constexpr const char* keyTitle = "Key";
    static constexpr const char* nameTitle = "Name";
    static constexpr const char* templateTitle = "URL template";
    static constexpr const char* keyPrompt = "g";
    static constexpr const char* namePrompt = "Google";
    static constexpr const char* templatePrompt = "https://duckduckgo.com/?q={query}";
    static constexpr const char* removeHelp = "Remove this bang";
    static constexpr const char* addTitle = "Add Bang";
    static constexpr const char* restoreTitle = "Restore Defaults";
    // Column widths of the rows and their header, in points; the template takes the rest.
    static constexpr int keyWidth = 52;
    static constexpr int nameWidth = 108;
    static constexpr int removeWidth = 16;
    static constexpr int columnSpacing = 8;

    BangsPaneModel(VeltoSettings& settings, PaneFollowUp followUp);
    explicit BangsPaneModel(VeltoController& controller);

    WebSearchEngine engine() const { return settings_.searchEngine(); }
    // Stores the engine, then refreshes: the fallback row of the current query changes with it.
    void setEngine(WebSearchEngine engine);

    ListEditor<Bang>& bangs() { return bangs_; }
    const std::vector<Bang>& rows() const { return bangs_.rows(); }
    // The six starter bangs in place of every row, without asking.
    void restoreDefaults();
    // One line per problem of the current list, in the order the list's check gives them.
    std::vector<std::string> warnings() const;

    // The Bangs section's footer: what the keyword and the two placeholders do.
    static std::string explanation();

    // Told of every change of the engine or of the list, whoever made it.
    [[nodiscard]] Subscription observe(std::function<void()> changed);

private:
    VeltoSettings& settings_;
    PaneFollowUp followUp_;
    ListEditor<Bang> bangs_;
};

} // namespace velto
