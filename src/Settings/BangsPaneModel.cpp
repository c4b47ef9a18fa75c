#include "Settings/BangsPaneModel.hpp"

#include "Base/Text.hpp"
#include "Settings/Subscriptions.hpp"

#include <utility>

namespace velto {

BangsPaneModel::BangsPaneModel(VeltoSettings& settings, PaneFollowUp followUp)
    : settings_(settings), followUp_(std::move(followUp)), bangs_(settings.bangs) {}

BangsPaneModel::BangsPaneModel(VeltoController& controller)
    : BangsPaneModel(controller.settings(), PaneFollowUp::of(controller)) {}

void BangsPaneModel::setEngine(WebSearchEngine engine) {
    settings_.searchEngine.set(engine);
    followUp_.refresh();
}

void BangsPaneModel::restoreDefaults() {
    settings_.bangs.set(Bang::starters());
}

std::vector<std::string> BangsPaneModel::warnings() const {
    return ListEditor<Bang>::warnings(Bang::problems(settings_.bangs()));
}

std::string BangsPaneModel::explanation() {
    const std::vector<std::string> placeholders = {
        std::string("{query}") + " is " + "what you type after the keyword",
        std::string("{clipboard}") + " is " + "the current clipboard contents",
    };
    std::string joined;
    for (const auto& text : placeholders) {
        joined += (joined.empty() ? "" : ", and ") + text;
    }
    // A sentence of its own: its first letter is a capital, should it ever start with one.
    joined = Text::uppercased(Text::prefixCharacters(joined, 1)) + Text::dropCharacters(joined, 1);
    return "Type the keyword, a space, then your terms \u2014 \u201cg swift\u201d. " + joined +
           ". Substitutions are URL-encoded. A template with no {query} " +
           "is just a bookmark, opened by typing its keyword alone.";
}

Subscription BangsPaneModel::observe(std::function<void()> changed) {
    Subscriptions all;
    all.add(settings_.searchEngine.subscribe([changed](const WebSearchEngine&) { changed(); }));
    all.add(bangs_.subscribe(changed));
    return all.combined();
}

} // namespace velto
