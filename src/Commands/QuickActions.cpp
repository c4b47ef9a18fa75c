#include "Commands/QuickActions.hpp"

#include "Base/Text.hpp"
#include "Model/VeltoSettings.hpp"
#include "Platform/Platform.hpp"
#include "Search/Calculator.hpp"
#include "Search/Conversions.hpp"
#include "Support/ScriptRunner.hpp"

#include <algorithm>

namespace velto::QuickActions {

namespace {

LaunchItem ephemeral(std::string id, std::string title, std::optional<std::string> subtitle,
                     LaunchItem::Kind kind, LaunchItem::Icon icon, std::optional<std::string> accessory,
                     LaunchItem::Action run) {
    LaunchItem item;
    item.id = std::move(id);
    item.title = std::move(title);
    item.subtitle = std::move(subtitle);
    item.kind = kind;
    item.icon = std::move(icon);
    item.accessory = std::move(accessory);
    item.isEphemeral = true;
    item.run = std::move(run);
    return item;
}

LaunchItem::Action copying(std::string text) {
    return [text = std::move(text)] { platform().pasteboard().setString(text); };
}

LaunchItem::Action opening(std::string url) {
    return [url = std::move(url)] { platform().workspace().openURL(url); };
}

const char* conversionSymbol(ConversionResult::Kind kind) {
    switch (kind) {
    case ConversionResult::Kind::unit:
        return "arrow.left.arrow.right";
    case ConversionResult::Kind::time:
        return "clock";
    case ConversionResult::Kind::date:
        return "calendar";
    }
    return "arrow.left.arrow.right";
}

} // namespace

AnswerContext currentContext() {
    auto locale = platform().locale().current();
    AnswerContext context;
    context.locale = locale.localeIdentifier;
    context.calendar = locale.calendarIdentifier;
    context.timeZone = locale.timeZoneIdentifier;
    context.now = platform().clock().now();
    return context;
}

std::optional<LaunchItem> bangItem(std::string_view query, const VeltoSettings& settings) {
    auto match = Bang::match(query, settings.bangs());
    if (!match) {
        return std::nullopt;
    }
    if (match->argument.empty() && match->bang.urlTemplate.find("{query}") != std::string::npos) {
        return std::nullopt; // a bang that needs search terms waits for them
    }
    auto url = match->bang.url(match->argument);
    if (!url) {
        return std::nullopt;
    }
    const auto& bang = match->bang;
    std::string title = match->argument.empty() ? "Open " + bang.name : bang.name + ": " + match->argument;
    return ephemeral("bang:" + bang.keyword + ":" + match->argument, std::move(title), url->text,
                     LaunchItem::Kind::bang, LaunchItem::Icon::symbol("arrow.up.right.square"), bang.keyword,
                     opening(url->text));
}

std::optional<LaunchItem> scriptItem(std::string_view query, const std::vector<ScriptCommand>& scripts) {
    auto match = ScriptCommand::match(query, scripts);
    if (!match || match->argument.empty() || match->command.argument == ScriptCommand::Argument::none) {
        return std::nullopt;
    }
    const auto& command = match->command;
    auto fileName = command.fileName();
    return ephemeral("script-run:" + fileName + ":" + match->argument, command.name + ": " + match->argument,
                     command.detail ? *command.detail : fileName, LaunchItem::Kind::script,
                     command.launcherIcon(), command.keyword,
                     [command, argument = match->argument] { ScriptRunner::run(command, argument); });
}

std::optional<Url> detectURL(std::string_view query) {
    auto text = Text::trimSpaces(query);
    if (text.empty() || text.find(' ') != std::string::npos) {
        return std::nullopt;
    }
    if (auto parsed = Url::parse(text); parsed && !parsed->scheme.empty()) {
        bool accepted = std::find(std::begin(acceptedSchemes), std::end(acceptedSchemes), parsed->scheme) !=
                        std::end(acceptedSchemes);
        if (accepted) {
            return parsed;
        }
        return std::nullopt;
    }
    if (text.find('.') == std::string::npos || text.front() == '.') {
        return std::nullopt;
    }
    std::string host;
    for (const auto& part : Text::split(text, "/")) {
        if (!part.empty()) {
            host = part;
            break;
        }
    }
    std::vector<std::string> labels;
    for (auto& label : Text::split(host, ".")) {
        if (!label.empty()) {
            labels.push_back(std::move(label));
        }
    }
    if (labels.size() < 2) {
        return std::nullopt;
    }
    const auto& last = labels.back();
    if (Text::characterCount(last) < 2) {
        return std::nullopt;
    }
    for (const auto& character : Text::characters(last)) {
        if (!Text::isLetter(character)) {
            return std::nullopt;
        }
    }
    return Url::parse("https://" + text);
}

std::vector<LaunchItem> items(std::string_view query, const VeltoSettings& settings,
                              const std::vector<ScriptCommand>& scripts) {
    std::vector<LaunchItem> result;
    std::string typed(query);
    auto trimmed = Text::trimSpaces(query);

    if (auto bang = bangItem(query, settings)) {
        result.push_back(std::move(*bang));
    }
    if (auto script = scriptItem(query, scripts)) {
        result.push_back(std::move(*script));
    }
    auto context = currentContext();
    if (auto value = Calculator::evaluate(query, context)) {
        result.push_back(ephemeral("calc:" + typed, *value, trimmed, LaunchItem::Kind::calculation,
                                   LaunchItem::Icon::symbol("equal.square"), "Copy", copying(*value)));
    }
    for (const auto& answer : Conversions::results(query, context)) {
        result.push_back(ephemeral(
            "convert:" + std::string(ConversionResult::rawValue(answer.kind)) + ":" + typed, answer.title,
            answer.subtitle, LaunchItem::Kind::calculation,
            LaunchItem::Icon::symbol(conversionSymbol(answer.kind)), "Copy", copying(answer.title)));
    }
    if (auto url = detectURL(query)) {
        result.push_back(ephemeral("url:" + url->text, url->text, "Open in your browser",
                                   LaunchItem::Kind::url, LaunchItem::Icon::symbol("globe"), "Link",
                                   opening(url->text)));
    }
    if (!trimmed.empty()) {
        auto engine = settings.searchEngine();
        if (auto url = velto::url(engine, trimmed)) {
            result.push_back(
                ephemeral("search:" + trimmed, "Search for \xE2\x80\x9C" + trimmed + "\xE2\x80\x9D",
                          std::string(displayName(engine)), LaunchItem::Kind::webSearch,
                          LaunchItem::Icon::symbol("magnifyingglass"), "Web", opening(url->text)));
        }
    }
    return result;
}

} // namespace velto::QuickActions
