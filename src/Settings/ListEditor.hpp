#pragma once
// The rows of a list setting edited in place (the bangs, the URL aliases): each row is one element, found by
// its id; adding, removing and typing into a field each write the whole list at once. Nothing here refreshes
// the launcher: the next query reads the new list. Main thread only; borrows the setting.

#include "Base/Observable.hpp"
#include "Model/VeltoSettings.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace velto {

template <class Element> class ListEditor final {
public:
    using List = std::vector<Element>;
    using Field = std::string Element::*;

    explicit ListEditor(VeltoSettings::Setting<List>& list) : list_(list) {}

    const List& rows() const { return list_.get(); }

    // An empty element with a fresh id, at the end.
    void add() {
        list_.update([](List& list) { list.push_back(Element()); });
    }

    // Every element with this id; the others keep their order. A row that is already gone writes nothing.
    void remove(const std::string& id) {
        const auto& list = list_.get();
        if (std::none_of(list.begin(), list.end(), [&](const Element& e) { return e.id() == id; })) {
            return;
        }
        list_.update(
            [&](List& list) { std::erase_if(list, [&](const Element& e) { return e.id() == id; }); });
    }

    // The text exactly as typed: nothing is trimmed or reordered. The same text again writes nothing.
    void edit(const std::string& id, Field field, const std::string& text) {
        const auto& list = list_.get();
        auto found = std::find_if(list.begin(), list.end(), [&](const Element& e) { return e.id() == id; });
        if (found == list.end() || (*found).*field == text) {
            return;
        }
        const auto index = found - list.begin();
        list_.update([&](List& list) { list[static_cast<std::size_t>(index)].*field = text; });
    }

    [[nodiscard]] Subscription subscribe(std::function<void()> changed) {
        return list_.subscribe([changed = std::move(changed)](const List&) { changed(); });
    }

    // The warning line of one problem of the list.
    static std::string warning(const std::string& problem) { return "Ignored: " + problem + "."; }
    static std::vector<std::string> warnings(const std::vector<std::string>& problems) {
        std::vector<std::string> lines;
        for (const auto& problem : problems) {
            lines.push_back(warning(problem));
        }
        return lines;
    }

private:
    VeltoSettings::Setting<List>& list_;
};

} // namespace velto
