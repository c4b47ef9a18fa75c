#include "Support/ChangelogViewModel.hpp"

#include "Base/Formatting.hpp"
#include "Platform/Platform.hpp"
#include "Search/TimeZoneConversion.hpp"
#include "Support/NoteRendering.hpp"

namespace velto {

ChangelogViewModel::ChangelogViewModel(std::optional<std::string> installedVersion)
    : installedVersion_(std::move(installedVersion)) {}

void ChangelogViewModel::appear() {
    if (phase.get().kind == Kind::loading && !isLoading_) {
        load();
    }
}

void ChangelogViewModel::tryAgain() {
    phase.set(Phase{});
    if (!isLoading_) {
        load();
    }
}

void ChangelogViewModel::openLink(const std::string& url) {
    if (NoteRendering::isOpenableLink(url)) {
        platform().workspace().openURL(url);
    }
}

void ChangelogViewModel::load() {
    isLoading_ = true;
    auto weak = weakFactory_.getWeakPtr();
    AppcastNotes::fetch(releaseLimit, [weak](AppcastNotes::FetchResult result) {
        auto self = weak.get();
        if (!self) {
            return;
        }
        self->isLoading_ = false;
        Phase next;
        next.kind = Kind::failed;
        if (std::holds_alternative<AppcastNotes::FetchError>(result)) {
            next.message = noFeedMessage;
        } else if (auto* failure = std::get_if<AppcastNotes::DownloadFailure>(&result)) {
            next.message = failure->description;
        } else {
            const auto& releases = std::get<std::vector<AppcastNotes::Release>>(result);
            if (releases.empty()) {
                next.message = noReleasesMessage;
            } else {
                next.kind = Kind::loaded;
                for (const auto& release : releases) {
                    next.entries.push_back(self->entry(release));
                }
            }
        }
        self->phase.set(std::move(next));
    });
}

ChangelogViewModel::Entry ChangelogViewModel::entry(const AppcastNotes::Release& release) const {
    Entry entry;
    entry.id = release.id();
    entry.title = "Velto " + release.version;
    entry.isInstalled = installedVersion_ && *installedVersion_ == release.version;
    if (release.date) {
        UserLocale locale = platform().locale().current();
        auto zone = TimeZoneConversion::Zone::named(locale.timeZoneIdentifier)
                        .value_or(TimeZoneConversion::Zone::fixed(std::chrono::seconds(0)));
        entry.dateText =
            Formatting::dateTime(zone.wallClock(*release.date), Formatting::DateStyle::abbreviatedDate,
                                 locale.localeIdentifier, locale.calendarIdentifier);
    }
    if (!release.notes.empty()) {
        entry.notes = NoteRendering::rendered(release);
    }
    return entry;
}

} // namespace velto
