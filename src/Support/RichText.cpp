#include "Support/RichText.hpp"

namespace velto {

RichText RichText::plain(std::string text) {
    RichText rich;
    Run run;
    run.text = std::move(text);
    rich.append(std::move(run));
    return rich;
}

std::string RichText::string() const {
    std::string joined;
    for (const auto& run : runs) {
        joined += run.text;
    }
    return joined;
}

void RichText::append(Run run) {
    if (run.text.empty()) {
        return;
    }
    if (!runs.empty()) {
        Run& last = runs.back();
        if (last.bold == run.bold && last.italic == run.italic && last.code == run.code &&
            last.strikethrough == run.strikethrough && last.link == run.link) {
            last.text += run.text;
            return;
        }
    }
    runs.push_back(std::move(run));
}

} // namespace velto
