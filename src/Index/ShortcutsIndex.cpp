#include "Index/ShortcutsIndex.hpp"

#include "Base/Text.hpp"
#include "Base/Uuid.hpp"
#include "Commands/SystemActions.hpp"
#include "Support/Shell.hpp"

namespace velto {

namespace {

// The line-break characters: LF, VT, FF, CR (a CR LF pair leaves an empty piece, which is dropped), and in
// UTF-8 the next line U+0085, the line separator U+2028 and the paragraph separator U+2029.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    auto cut = [&](std::size_t breakLength) {
        if (i > start) {
            pieces.push_back(text.substr(start, i - start));
        }
        i += breakLength;
        start = i;
    };
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            cut(1);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            cut(2);
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            cut(3);
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
    return pieces;
}

} // namespace

ShortcutsIndex::ShortcutsIndex()
    : scans_([this](ScanSerializer::Done done) { performScan(std::move(done)); }) {}

ShortcutsIndex::~ShortcutsIndex() = default;

void ShortcutsIndex::rescan(std::function<void()> completion) {
    VELTO_CHECK_SEQUENCE(sequence_);
    scans_.enqueue(std::move(completion));
}

void ShortcutsIndex::performScan(ScanSerializer::Done done) {
    isScanning_.set(true);
    Shell::run(
        toolPath, {"list", "--show-identifiers"},
        [weak = weakFactory_.getWeakPtr(), done = std::move(done)](Shell::Result result) {
            auto* self = weak.get();
            if (!self) {
                return;
            }
            std::vector<LaunchItem> items;
            self->lastScanSucceeded_ = result.status == 0;
            if (result.status == 0) {
                for (const auto& entry : parse(result.output)) {
                    items.push_back(item(entry));
                }
            }
            self->items_.set(std::move(items));
            self->isScanning_.set(false);
            done();
        },
        listingTimeout);
}

std::vector<ShortcutsIndex::Entry> ShortcutsIndex::parse(std::string_view output) {
    std::vector<Entry> entries;
    for (auto line : lines(output)) {
        auto trimmed = Text::trimSpaces(line);
        if (trimmed.empty()) {
            continue;
        }
        auto open = trimmed.rfind('(');
        if (trimmed.back() != ')' || open == std::string::npos) {
            entries.push_back({std::move(trimmed), std::nullopt});
            continue;
        }
        auto candidate = trimmed.substr(open + 1, trimmed.size() - open - 2);
        if (!Uuid::isValid(candidate)) {
            entries.push_back({std::move(trimmed), std::nullopt});
            continue;
        }
        auto name = Text::trimSpaces(std::string_view(trimmed).substr(0, open));
        if (name.empty()) {
            continue; // an identifier alone names nothing to show
        }
        entries.push_back({std::move(name), std::move(candidate)});
    }
    return entries;
}

LaunchItem ShortcutsIndex::item(const Entry& entry) {
    LaunchItem item;
    item.id = std::string(idPrefix) + entry.key();
    item.title = entry.name;
    item.kind = LaunchItem::Kind::command;
    item.icon = LaunchItem::Icon::symbol("square.stack.3d.down.right.fill");
    item.keywords = {"shortcut"};
    item.accessory = "Shortcut";
    item.isEphemeral = false;
    item.run = [key = entry.key()] { SystemActions::runShortcut(key); };
    return item;
}

} // namespace velto
